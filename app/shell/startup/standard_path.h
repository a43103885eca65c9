#pragma once

// The local folders where the program keeps its history, and the name of the certificate
// set in use. The folders lie below the platform's per-user application-data folder, which
// the organisation and application names select; the getters fix their text on first use
// (after start-up has set those names) and never create anything.
//
//   StandardPath::init();                          // creates the five folders
//   std::string file = std::string(StandardPath::deviceDataPath()) + "dev_42.json";

#include <QString>

#include <string>
#include <string_view>

class StandardPath {
public:
    StandardPath() = delete;

    // Creates the five folders with their missing parents and logs the outcome.
    static void init();

    // Application-data folder + "/" + folder name + "/".
    static std::string_view deviceDataPath();
    static std::string_view parameterDataPath();
    static std::string_view recordingDataPath();
    static std::string_view autoLearnDataPath();
    static std::string_view certificatesPath();

    static std::string_view pkiName();
    // Start-up stores the checked command-line value here once, before any other thread runs
    // and before anything reads it; the name does not change afterwards.
    static void setPkiName(std::string name);

    // A certificate-set name joins resource and file paths: only letters, digits, "-" and
    // "_", and not empty.
    static bool isValidPkiName(const QString& name);
    // Where the named set's files are found: ":/certs/<name>/" when built in, else the set's
    // folder under certificatesPath(); empty when neither exists.
    static QString certificateSetLocation(const QString& name);
};

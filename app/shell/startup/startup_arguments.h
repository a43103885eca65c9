#pragma once

#include <QString>
#include <QStringList>

// The program's command line: one option, "cert" (value name "certificate", default
// "ProductionPKI"), the certificate set to use.
//
//   const StartupArguments args = StartupArguments::parse(QCoreApplication::arguments());
//   if (!args.error.isEmpty()) { ...report args.error and end... }
struct StartupArguments {
    static constexpr const char* kDefaultPkiName = "ProductionPKI";

    QString pkiName;
    QString error; // empty when the command line can be used

    // arguments: the whole command line, program name first. An unknown option, a missing
    // value or a certificate-set name other than letters, digits, "-" and "_" is an error.
    static StartupArguments parse(const QStringList& arguments);
};

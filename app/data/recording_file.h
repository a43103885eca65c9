#pragma once

// A stored recording: a stretch of live plot data of one device, kept in the recording-data
// folder as two files:
//   "rec_<id>.json"  the description (id, device, device type, comment, date, marked ranges);
//   "rec_<id>.csv"   the samples, assembled by save() from the part files "temp*.csv" that
//                    plot polling wrote (one header line, then one line per sample).
// Reading back fills the record and, with the samples, its PlotBuffer `data`, whole.
//
// Every file name is built only from an id of the canonical UUID form (HistoryId), and a
// description whose "ID" differs from the id it was asked for is neither read, replaced nor
// deleted.

#include "shell/live/plot_buffer.h"
#include "shell/values/time.h"

#include "objects/plot_variables.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class RecordingFile {
public:
    // A marked time span of the recording.
    struct Range {
        Time::Point start{};
        Time::Point stop{};
        bool operator==(const Range&) const = default;
    };

    // Modes of load().
    static constexpr uint32_t kDescriptionOnly = 0;
    static constexpr uint32_t kWithSamples = 1;

    // Recording-data folder + "rec_" + id, without extension; no value for an id that is not
    // a canonical UUID.
    static std::optional<std::string> fileName(std::string_view id);

    // Sets `id`, reads the description and, in mode kWithSamples, the samples.
    bool load(std::string_view id, uint32_t mode);
    // The description of `id`. False when it cannot be read, is not JSON, or names another id.
    bool readJson();
    // The samples of `id` into `data`, all of them (a recording is not cut to an hour). False,
    // `data` unchanged, when the file cannot be read or its sample times go back.
    bool readCsv();
    // Writes the description and assembles the sample file from the part files. False when the
    // folder cannot be listed, there is no part file, anything cannot be written, or a sample
    // time goes back (readCsv would refuse the file); the sample file appears only when
    // complete. The part files stay.
    bool save();
    // The same with the part files of one polling run's own folder.
    bool save(const std::string& partFolder);
    // False, the file untouched, also when the description file holds another recording.
    bool writeJson();
    // Deletes both files when the description holds the recording of `id` (else neither);
    // true only when both were deleted.
    static bool remove(std::string_view id);

    // The variables recorded in `data`, once each, in column order.
    std::vector<Parameter::Plot::Variables> recordedVariables() const;

    void setId(std::string value) { id = std::move(value); }
    void setDeviceId(std::string value) { deviceId = std::move(value); }
    void setUserComment(std::string value) { userComment = std::move(value); }
    void setDate(Time::Point value) { date = value; }
    void setDeviceType(uint64_t value) { deviceType = value; }

    // The member `key` as a range when it is a JSON object, else no value.
    static std::optional<Range> readRange(const QJsonDocument& document, const char* key);
    static QJsonObject writeRange(const Range& range);

    std::string id;
    std::string deviceId;
    std::string userComment; // UTF-8
    Time::Point date{};
    uint64_t deviceType = 0;
    std::optional<Range> rangeFlameOn;
    std::optional<Range> rangeFlameOff;
    std::optional<Range> rangeStartup;
    PlotBuffer data;
};

/*
 * Writes a fixed history into the program's standard data paths through the program's own file
 * classes. It creates a device with two recordings, an autolearn set and a parameter set, plus a
 * device with none, and lists a third recording id on the first device that is never written.
 * fill() writes everything and returns the ids by role. The other helpers locate a recording's
 * CSV, compare two files with cmp, create target folders and tell whether file permissions take
 * effect.
 */
#include "history_support.h"

#include "data/autolearn_file.h"
#include "data/device_file.h"
#include "data/export_utils.h"
#include "data/parameter_file.h"
#include "data/recording_file.h"
#include "shell/startup/standard_path.h"

#include "app/setup/autolearn_cases.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>
#include <QtQml>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kDevice = "5a2b3c4d-0000-4000-8000-00000000000a";
constexpr const char* kEmptyDevice = "5a2b3c4d-0000-4000-8000-00000000000b";
constexpr const char* kLowRecording = "6a2b3c4d-0000-4000-8000-000000000001";
constexpr const char* kHighRecording = "6a2b3c4d-0000-4000-8000-000000000002";
// This id is added to the device but no file is saved for it, so the history holds a recording
// that does not exist.
constexpr const char* kMissingRecording = "6a2b3c4d-0000-4000-8000-000000000003";
constexpr const char* kAutoLearn = "7a2b3c4d-0000-4000-8000-000000000001";
constexpr const char* kParameters = "8a2b3c4d-0000-4000-8000-000000000001";
// One day in milliseconds; the fixture's dates are whole-day offsets from kFirstDay.
constexpr int64_t kDay = 24 * 3600 * 1000;
constexpr int64_t kFirstDay = 1'709'287'200'000; // 2024-03-01 10:00 UTC

QString text(std::string_view path)
{
    // The size is passed explicitly, so the view need not be null-terminated.
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

// A recording of `columns` (after "Time"), one sample a second, assembled by the program's
// own save() from one part file.
bool saveRecording(const char* id, const char* comment, int64_t start, const std::vector<std::string>& columns,
                   const std::vector<std::vector<std::string>>& rows)
{
    // The part file is written into the recording data path, where save() picks it up.
    const std::string part = std::string(StandardPath::recordingDataPath()) + "temp_part0001.csv";
    {
        // The inner scope closes and flushes the stream before save() reads the file.
        std::ofstream out(part, std::ios::binary);
        std::vector<std::string> header{"Time"};
        header.insert(header.end(), columns.begin(), columns.end());
        ExportUtils::writeCsvLine(out, header);
        for (size_t i = 0; i < rows.size(); ++i)
            ExportUtils::appendCsvRow(out, Time::fromMSecsSinceEpoch(start + 1000 * static_cast<int64_t>(i)), rows[i]);
        if (!out)
            return false;
    }
    RecordingFile recording;
    recording.setId(id);
    recording.setDeviceId(kDevice);
    recording.setUserComment(comment);
    recording.setDate(Time::fromMSecsSinceEpoch(start));
    recording.setDeviceType(AutoLearnCases::deviceType(2));
    const bool saved = recording.save();
    // The part file is removed whether or not save() succeeded.
    QFile::remove(QString::fromStdString(part));
    return saved;
}

bool saveAll()
{
    DeviceFile device;
    device.setId(kDevice);
    device.setDeviceName("Kessel Süd");
    device.setDeviceType(AutoLearnCases::deviceType(2), "");
    device.setSerialNumber("SN-4711");
    device.setSafetyTag(4711);
    device.setDateOfUsage(Time::fromMSecsSinceEpoch(kFirstDay + 3 * kDay));
    device.addRecording(kLowRecording);
    device.addRecording(kHighRecording);
    device.addRecording(kMissingRecording);
    device.addAutoLearnDataSet(kAutoLearn);
    device.addParameterSet(kParameters);

    DeviceFile empty;
    empty.setId(kEmptyDevice);
    empty.setDeviceName("Leerer Brenner");
    empty.setDeviceType(AutoLearnCases::deviceType(2), "");
    empty.setSerialNumber("SN-0815");
    empty.setDateOfUsage(Time::fromMSecsSinceEpoch(kFirstDay));

    std::vector<std::vector<std::string>> low;
    // Values are 10 + i except at i = 10, which gives 42. The sequence runs 19, 42, 21: a single
    // spike.
    for (int i = 0; i < 20; ++i)
        low.push_back({std::to_string(i == 10 ? 42 : 10 + i)});
    std::vector<std::vector<std::string>> high;
    for (int i = 0; i < 20; ++i)
        high.push_back({std::to_string(i < 10 ? 20 + 16 * i : 180 - 5 * (i - 10)), i < 5 ? "0" : "1"});

    AutoLearn::File autoLearn;
    autoLearn.setId(kAutoLearn);
    autoLearn.setDeviceId(kDevice);
    autoLearn.setDisplayName("Lernlauf 1");
    autoLearn.setDate(Time::fromMSecsSinceEpoch(kFirstDay + kDay));
    auto flameOnly = std::make_shared<AutoLearn::Data>(AutoLearnCases::example());
    // Clearing the backlight data set leaves only the flame data in the autolearn file.
    flameOnly->backlight = AutoLearn::DataSet{};
    autoLearn.autoLearn.push_back(flameOnly);

    ParameterFile parameters;
    parameters.setId(kParameters);
    parameters.setDeviceId(kDevice);
    parameters.setDisplayName("Werkseinstellung");
    parameters.setDate(Time::fromMSecsSinceEpoch(kFirstDay + 3 * kDay));
    parameters.addEntry(uint16_t{0x1209}, "42");

    // Saves stop at the first failure. The device that lists the other files is written last, so
    // it is never saved after one of them has failed.
    return saveRecording(kLowRecording, "Zündung", kFirstDay, {"Intensity"}, low)
           && saveRecording(kHighRecording, "Dauerlauf", kFirstDay + 2 * kDay, {"Intensity", "StateFlameOnOff"}, high)
           && autoLearn.save() && parameters.save() && empty.save() && device.save();
}

} // namespace

QVariantMap HistoryFixture::fill() const
{
    if (!saveAll()) {
        qWarning() << "HistoryFixture::fill(): a history file could not be written";
        // An empty map tells the caller that some file was not written.
        return {};
    }
    return {{QStringLiteral("device"), QString::fromLatin1(kDevice)},
            {QStringLiteral("emptyDevice"), QString::fromLatin1(kEmptyDevice)},
            {QStringLiteral("lowRecording"), QString::fromLatin1(kLowRecording)},
            {QStringLiteral("highRecording"), QString::fromLatin1(kHighRecording)},
            {QStringLiteral("missingRecording"), QString::fromLatin1(kMissingRecording)},
            {QStringLiteral("autoLearn"), QString::fromLatin1(kAutoLearn)},
            {QStringLiteral("parameters"), QString::fromLatin1(kParameters)}};
}

QString HistoryFixture::recordingCsv(const QString& id) const
{
    // Only builds the path rec_<id>.csv in the recording data path; whether the file exists is not
    // checked.
    return text(StandardPath::recordingDataPath()) + QStringLiteral("rec_") + id + QStringLiteral(".csv");
}

bool HistoryFixture::sameFiles(const QString& first, const QString& second) const
{
    if (!QFileInfo::exists(first) || !QFileInfo::exists(second))
        return false;
    // cmp exits with 0 only for identical files. A crash, a non-zero exit or a run longer than 10
    // s counts as different.
    QProcess cmp;
    cmp.start(QStringLiteral("cmp"), {first, second});
    if (!cmp.waitForFinished(10000)) {
        qWarning() << "HistoryFixture::sameFiles(): cmp did not finish";
        return false;
    }
    return cmp.exitStatus() == QProcess::NormalExit && cmp.exitCode() == 0;
}

QString HistoryFixture::newFolder(bool writable) const
{
    // A random UUID keeps each folder under the home directory distinct across calls.
    const QString path = QDir::homePath() + QStringLiteral("/history_target_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!QDir().mkpath(path))
        return {};
    if (!writable)
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    return path;
}

bool HistoryFixture::permissionsBind() const
{
    // Permission bits do not stop root, so the read-only folder only refuses writes when the
    // effective user is not root.
    return ::geteuid() != 0;
}

void registerHistoryTestTypes()
{
    // The static pointer creates the fixture once and keeps it for the process's lifetime.
    static auto* fixture = new HistoryFixture;
    qmlRegisterSingletonInstance("Kivo.Test", 1, 0, "HistoryFixture", fixture);
}

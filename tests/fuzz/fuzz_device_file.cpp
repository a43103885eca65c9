// Fuzz target: the device (history) file, "dev_<id>.json", which anyone can edit or copy in.
// The fuzzed bytes are the file. It is loaded as the program loads it; a record that loads is
// saved back under its id and must then load again field for field the same (nothing a file
// holds may change on the way through the program), and be found by its serial number. The
// id guards are checked against the id the file itself names: a save replaces, and a removal
// deletes, only a file that holds no other record.
//
// Input: the file's bytes.

#include "app_fuzz_support.h"
#include "fuzz_support.h"

#include "data/device_file.h"
#include "data/history_id.h"

#include <QFile>

#include <string>

namespace {

bool sameRecord(const DeviceFile& a, const DeviceFile& b)
{
    return a.id == b.id && a.dateOfUsage == b.dateOfUsage && a.deviceName == b.deviceName
        && a.displayName == b.displayName && a.deviceTypeNumber == b.deviceTypeNumber && a.deviceType == b.deviceType
        && a.serialNumber == b.serialNumber && a.safetyTag == b.safetyTag && a.parameters == b.parameters
        && a.autoLearnDataSets == b.autoLearnDataSets && a.recordings == b.recordings;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::silenceLogs();
    Fuzz::App::useTemporaryFolders();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string id = Fuzz::App::RecordId;
    const std::string path = *DeviceFile::fileName(id);
    FUZZ_CHECK(Fuzz::App::writeFile(path, data, size));
    const auto stored = HistoryId::storedIn(QString::fromStdString(path));

    DeviceFile record;
    if (!record.load(id)) {
        // Nothing loaded, nothing taken over.
        FUZZ_CHECK(sameRecord(record, DeviceFile()));
        QFile::remove(QString::fromStdString(path));
        return 0;
    }
    if (stored)
        FUZZ_CHECK(*stored == record.id);

    // Saved under the id it was loaded by: refused exactly when the file names another record.
    const bool holdsOther = stored && *stored != id;
    record.setId(id);
    const bool saved = record.save();
    FUZZ_CHECK(saved == !holdsOther);
    if (saved) {
        DeviceFile back;
        FUZZ_CHECK(back.load(id));
        FUZZ_CHECK(sameRecord(back, record));
        const auto found = DeviceFile::findDeviceId(record.serialNumber, record.deviceTypeNumber);
        FUZZ_CHECK(found == (record.serialNumber.empty() ? std::nullopt : std::optional<std::string>(id)));
    }

    // Removal deletes only the file of that record.
    FUZZ_CHECK(DeviceFile::remove(id) == saved);
    FUZZ_CHECK(QFile::exists(QString::fromStdString(path)) == !saved);
    QFile::remove(QString::fromStdString(path));
    return 0;
}

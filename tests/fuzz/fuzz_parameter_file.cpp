// Fuzz target: the parameter file, "par_<id>.json", a saved set of device settings that a
// user may open (and edit or copy in). The fuzzed bytes are the file. It is loaded as the
// program loads it; a set that loads is saved back under its id and must then load again
// entry for entry and filter for filter the same, since a restore writes those values to the
// device. A save replaces only a file that holds no other set.
//
// Input: the file's bytes.

#include "app_fuzz_support.h"
#include "fuzz_support.h"

#include "data/history_id.h"
#include "data/parameter_file.h"

#include <QFile>

#include <string>

namespace {

bool sameEntries(const ParameterFile& a, const ParameterFile& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto& x = a.entries()[i];
        const auto& y = b.entries()[i];
        if (!(x.key == y.key) || x.value != y.value || x.newValue != y.newValue)
            return false;
    }
    return true;
}

bool sameFilters(const ParameterFile& a, const ParameterFile& b)
{
    for (size_t slot = 0; slot < ParameterFile::kFilterSlots; ++slot) {
        if (a.hasFilter(slot) != b.hasFilter(slot))
            return false;
        for (size_t k = 0; k < ParameterFile::kFilterAmplitudes; ++k)
            if (a.filterOldValue(slot, k) != b.filterOldValue(slot, k) || a.filterNewValue(slot, k) != b.filterNewValue(slot, k))
                return false;
    }
    return true;
}

bool sameSet(const ParameterFile& a, const ParameterFile& b)
{
    return a.id() == b.id() && a.deviceId() == b.deviceId() && a.displayName() == b.displayName() && a.date() == b.date()
        && sameEntries(a, b) && sameFilters(a, b);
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
    const std::string path = *ParameterFile::fileName(id);
    FUZZ_CHECK(Fuzz::App::writeFile(path, data, size));
    const auto stored = HistoryId::storedIn(QString::fromStdString(path));

    ParameterFile set;
    if (!set.load(id)) {
        FUZZ_CHECK(sameSet(set, ParameterFile()));
        QFile::remove(QString::fromStdString(path));
        return 0;
    }
    if (stored)
        FUZZ_CHECK(*stored == set.id());
    // What the set screen shows of every entry.
    for (size_t i = 0; i <= set.size(); ++i) {
        (void)set.parameterKey(i);
        (void)set.currentValue(i);
    }
    FUZZ_CHECK(set.parameterKey(set.size()).index() == 0 && set.currentValue(set.size()).empty());

    const bool holdsOther = stored && *stored != id;
    set.setId(id);
    const bool saved = set.save();
    FUZZ_CHECK(saved == !holdsOther);
    if (saved) {
        ParameterFile back;
        FUZZ_CHECK(back.load(id));
        FUZZ_CHECK(sameSet(back, set));
    }
    QFile::remove(QString::fromStdString(path));
    return 0;
}

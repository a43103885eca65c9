// Fuzz target: the auto-learn file, "autolearn_<id>.json", the learned intensity data of a
// device that a user may open (and edit or copy in). The fuzzed bytes are the file. It is
// loaded as the program loads it: a file that names another id, or holds a value no float
// holds, is refused whole and changes nothing. A record that loads holds only finite
// temperatures, is saved back and must then load again set for set the same.
//
// Input: the file's bytes.

#include "app_fuzz_support.h"
#include "fuzz_support.h"

#include "data/autolearn_file.h"

#include <QFile>

#include <cmath>
#include <string>

namespace {

using AutoLearn::Data;

bool sameData(const std::shared_ptr<Data>& a, const std::shared_ptr<Data>& b)
{
    return (!a && !b) || (a && b && *a == *b);
}

bool sameFile(const AutoLearn::File& a, const AutoLearn::File& b)
{
    if (a.id != b.id || a.deviceId != b.deviceId || a.displayName != b.displayName || a.date != b.date
        || a.autoLearn.size() != b.autoLearn.size())
        return false;
    for (size_t i = 0; i < a.autoLearn.size(); ++i)
        if (!sameData(a.autoLearn[i], b.autoLearn[i]))
            return false;
    for (size_t r = 0; r < AutoLearn::File::RangeCount; ++r)
        if (!sameData(a.basisLearn[r], b.basisLearn[r]))
            return false;
    return true;
}

bool finiteTemperatures(const std::shared_ptr<Data>& data)
{
    return !data || ((!data->flame.valid || std::isfinite(data->flame.temperature))
                     && (!data->backlight.valid || std::isfinite(data->backlight.temperature)));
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
    const std::string path = *AutoLearn::File::fileName(id);
    FUZZ_CHECK(Fuzz::App::writeFile(path, data, size));

    AutoLearn::File record;
    if (!record.load(id)) {
        FUZZ_CHECK(sameFile(record, AutoLearn::File()));
        QFile::remove(QString::fromStdString(path));
        return 0;
    }
    FUZZ_CHECK(record.id == id);
    for (size_t i = 0; i < record.autoLearn.size(); ++i) {
        const auto& entry = record.autoLearn[i];
        // Entries without learned data are not taken.
        FUZZ_CHECK(entry && (entry->flame.valid || entry->backlight.valid));
        FUZZ_CHECK(finiteTemperatures(entry));
        FUZZ_CHECK(sameData(record.autoLearnData(i), entry));
    }
    for (const auto& basis : record.basisLearn)
        FUZZ_CHECK(finiteTemperatures(basis));

    // What loaded can be saved, and reads back the same.
    FUZZ_CHECK(record.save());
    AutoLearn::File back;
    FUZZ_CHECK(back.load(id));
    FUZZ_CHECK(sameFile(back, record));
    QFile::remove(QString::fromStdString(path));
    return 0;
}

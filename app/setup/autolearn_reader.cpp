/*
 * Moves auto-learn sets between the device and the Reader's Data record through numbered device
 * objects. Each operation creates the objects it needs from the data map and checks that all of
 * them are valid. It then writes a position into a block's pointer and reads or writes the header
 * fields, then walks the twelve segment/statistic combinations, ten filter values at a time. Block
 * holds the object numbers of the internal and the external storage. field() maps a combination
 * and filter index to one DataSet member, and reading, storing and live measurement all use that
 * one mapping. A live measurement needs startMeasurement first, because that call fixes the start
 * time that readMeasurement turns into the duration.
 */
#include "setup/autolearn_reader.h"

#include "objects/data_map.h"
#include "objects/network_object.h"
#include "objects/tavo_service.h"

#include <QDebug>
#include <QString>

#include <array>
#include <initializer_list>
#include <utility>
#include <vector>

namespace AutoLearn {

namespace {

using Object = std::shared_ptr<Vexa::NetworkObject>;
using Objects = std::vector<Object>;

// One storage block of the device.
struct Block {
    // Device object numbers of one storage block; the two instances below differ only in their
    // numbers.
    uint16_t flameCount;
    uint16_t backlightCount;
    uint16_t pointer;
    uint16_t segment;
    uint16_t statistic;
    uint16_t date;
    uint16_t learningKind; // 0: the position is empty
    uint16_t duration;
    uint16_t range;
    uint16_t comment; // 0: the block keeps no comment
    uint16_t firstValue; // the value of filter i is firstValue + 2 (i - 1)
    uint16_t temperature;
};

// The internal block has comment 0, so historyReceiveInfo gives its sets a generated label instead
// of reading a comment.
constexpr Block kInternal{2833, 2834, 2835, 2836, 2837, 2838, 2840, 2841, 2843, 0, 2844, 2864};
constexpr Block kExternal{2884, 2885, 2886, 2887, 2888, 2889, 2891, 2892, 2894, 2895, 2915, 2935};
// Commands run through execute(): save follows every store and reset, and reset clears the
// position that the external pointer holds.
constexpr uint16_t kSaveExternal = 2937;
constexpr uint16_t kResetExternal = 2938;

// The live measurement.
constexpr uint16_t kCalculationStatus = 2680;
// Objects of the running measurement: selectors and ten values like a storage block, but no
// pointer, because there is only one live set.
constexpr uint16_t kLiveSegment = 2681;
constexpr uint16_t kLiveStatistic = 2682;
constexpr uint16_t kLiveFirstValue = 2683;
// startMeasurement writes 1 here and waits until a read-back gives 0.
constexpr uint16_t kLiveReset = 2703;
constexpr uint16_t kActiveRange = 2056;
constexpr uint16_t kDeviceTemperature = 2057;
// Read-backs of the reset object before startMeasurement gives up; they follow one another without
// a pause.
constexpr int kResetReads = 3;

// Range r gives position 1000 + r or 1100 + r, and kBacklightOffset moves slot s to background
// position 100 + s.
constexpr uint32_t kBasisFlame = 1000;
constexpr uint32_t kBasisBacklight = 1100;
constexpr uint32_t kBacklightOffset = 100;

// The twelve selector combinations of a whole set, in transfer order.
struct Combination {
    uint16_t segment;   // 1 UV, 2 IR, 4 block UV, 5 block IR
    uint16_t statistic; // 0 minimum, 1 maximum, 2 mean
};
// The order matters: selectCombination writes the segment only when the statistic is 0, so each
// segment must start with its minimum, or the previous segment would stay selected.
constexpr std::array<Combination, 12> kCombinations{{
    {1, 0}, {1, 1}, {1, 2}, {2, 0}, {2, 1}, {2, 2}, {4, 0}, {4, 1}, {4, 2}, {5, 0}, {5, 1}, {5, 2},
}};

// Null for NoStorage and Measurement, which the history functions turn into a failure.
const Block* blockOf(uint32_t kind)
{
    if (kind == Internal)
        return &kInternal;
    if (kind == External)
        return &kExternal;
    return nullptr;
}

// The field of one filter entry that a combination selects.
uint32_t& field(DataSet& set, Combination c, size_t entry)
{
    // Segments 4 and 5 fill the block table, 1 and 2 the intensity table, and any statistic above
    // 1 selects the mean; for example {5, 2} gives blockIntensity[entry].irAvg.
    FilterStatistics& s = (c.segment == 4 || c.segment == 5) ? set.blockIntensity[entry] : set.intensity[entry];
    const bool uv = c.segment == 1 || c.segment == 4;
    switch (c.statistic) {
    case 0:
        return uv ? s.uvMin : s.irMin;
    case 1:
        return uv ? s.uvMax : s.irMax;
    default:
        return uv ? s.uvAvg : s.irAvg;
    }
}

// A null object fails the whole list just as an invalid one does, so no request is sent with a
// partial list.
bool allValid(const Objects& objects)
{
    for (const auto& object : objects)
        if (!object || !object->isValid())
            return false;
    return true;
}

// A 16-bit (32-bit) value goes into an object of 2 (4) bytes only; other objects keep zeros.
void storeWord(const Object& object, uint16_t value)
{
    // Little-endian byte order: 0x1234 becomes the bytes 0x34, 0x12.
    if (object->size() == 2)
        object->setData({static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)});
}

void storeLong(const Object& object, uint32_t value)
{
    if (object->size() == 4)
        object->setData({static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                         static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)});
}

// Points a block's selectors at one combination. The combinations run segment by segment,
// so the segment is written only with each segment's first statistic.
Result selectCombination(Vexa::TavoService& service, const Object& segment, const Object& statistic, Combination c)
{
    // A failed segment write returns before the statistic is touched, leaving the device's
    // selectors at a mixed combination.
    if (c.statistic == 0) {
        storeWord(segment, c.segment);
        if (Result r = service.write({segment}); !r.ok())
            return r;
    }
    storeWord(statistic, c.statistic);
    return service.write({statistic});
}

// The per-filter value objects of a block.
Objects valueObjects(uint16_t firstValue, const std::shared_ptr<Vexa::DataMap>& map)
{
    // Object numbers step by 2: a first value n gives n, n + 2, ..., n + 18, one per filter.
    Objects objects;
    for (int i = 0; i < FilterCount; ++i)
        objects.push_back(Vexa::NetworkObject::Create(static_cast<uint16_t>(firstValue + 2 * i), map));
    return objects;
}

// Takes the first list by value, so callers can join temporary lists.
Objects joined(Objects first, const Objects& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

// m_data starts as an empty record, and setData and resetData keep it non-null, so the dataSet()
// calls need no null check.
Reader::Reader(std::shared_ptr<Vexa::TavoService> tavoService, std::shared_ptr<Vexa::DataMap> dataMap)
    : m_tavoService(std::move(tavoService))
    , m_dataMap(std::move(dataMap))
    , m_data(std::make_shared<Data>())
{
}

void Reader::setData(std::shared_ptr<Data> data)
{
    m_data = data ? std::move(data) : std::make_shared<Data>();
}

void Reader::resetData() { m_data = std::make_shared<Data>(); }

void Reader::setDataSet(int index, const DataSet& set) { m_data->setDataSet(index, set); }

void Reader::setProgress(std::function<void(int)> progress) { m_progress = std::move(progress); }

void Reader::clearProgress()
{
    // A no-op callback rather than an empty one; reportProgress also copes with an empty one set
    // through setProgress.
    m_progress = [](int) {};
}

void Reader::setClock(std::function<Time::Point()> clock) { m_clock = std::move(clock); }

// startMeasurement and readMeasurement both take time from here, so a test clock controls the
// measured duration.
Time::Point Reader::now() const { return m_clock ? m_clock() : Time::now(); }

void Reader::reportProgress(int percent) const
{
    if (m_progress)
        m_progress(percent);
}

int Reader::storageSlotCount(uint32_t kind)
{
    if (kind == Internal)
        return 2;
    if (kind == External)
        return 10;
    return 0;
}

bool Reader::isFlamePosition(uint32_t position, uint32_t kind)
{
    const auto slotCount = static_cast<uint32_t>(storageSlotCount(kind));
    // Slots 0..count-1 plus the four basis flame positions; for NoStorage only 1000..1003 qualify.
    // With External, 7 and 1002 are flame positions and 107 is not.
    return position < slotCount || (position >= kBasisFlame && position <= kBasisFlame + 3);
}

bool Reader::isValidPosition(uint32_t position, uint32_t kind)
{
    const auto slotCount = static_cast<uint32_t>(storageSlotCount(kind));
    // Background positions are 100 + slot and 1100..1103; with Internal, 101 is valid and 102 is
    // not.
    return isFlamePosition(position, kind)
        || (position >= kBacklightOffset && position < kBacklightOffset + slotCount)
        || (position >= kBasisBacklight && position <= kBasisBacklight + 3);
}

bool Reader::isWritablePosition(uint32_t position)
{
    // Tools write the external block only.
    return isValidPosition(position, External);
}

std::string Reader::deviceComment(const std::string& comment)
{
    // size() counts bytes, not characters.
    if (comment.size() <= CommentBytes)
        return comment;
    // Example: 38 ASCII bytes then a three-byte character in bytes 38..40. Bytes 40 and 39 are
    // continuation bytes, so cut falls to 38 and the character is dropped whole. comment[40]
    // exists because the size is above 40 here.
    size_t cut = CommentBytes;
    // Back off the continuation bytes of a character that the limit would split.
    while (cut > 0 && (static_cast<uint8_t>(comment[cut]) & 0xC0) == 0x80)
        --cut;
    return comment.substr(0, cut);
}

Reader::DataSetInfo Reader::getDataSetInfo(uint16_t range)
{
    DataSetInfo info;
    const Objects counters{Vexa::NetworkObject::Create(kInternal.flameCount, m_dataMap),
                           Vexa::NetworkObject::Create(kInternal.backlightCount, m_dataMap),
                           Vexa::NetworkObject::Create(kExternal.flameCount, m_dataMap),
                           Vexa::NetworkObject::Create(kExternal.backlightCount, m_dataMap)};
    // Each count is the internal plus the external counter; both stay 0 when the service is
    // missing or the read fails.
    if (m_tavoService && allValid(counters) && m_tavoService->read(counters).ok()) {
        info.flameCount = uint32_t{counters[0]->to<uint16_t>()} + counters[2]->to<uint16_t>();
        info.backlightCount = uint32_t{counters[1]->to<uint16_t>()} + counters[3]->to<uint16_t>();
    }
    // These probe through the external pointer, which afterwards stays on the last probed
    // position.
    info.hasBasisFlame = hasDataSet(static_cast<uint16_t>(kBasisFlame + range));
    info.hasBasisBacklight = hasDataSet(static_cast<uint16_t>(kBasisBacklight + range));
    qDebug() << "AutoLearn::Reader::getDataSetInfo" << info.flameCount << info.backlightCount << info.hasBasisFlame
             << info.hasBasisBacklight;
    return info;
}

bool Reader::hasDataSet(uint16_t position)
{
    const Object pointer = Vexa::NetworkObject::Create(kExternal.pointer, m_dataMap);
    const Object kind = Vexa::NetworkObject::Create(kExternal.learningKind, m_dataMap);
    // A position holds a set when its learning kind reads nonzero; any failed step reads as no
    // set.
    if (!m_tavoService || !allValid({pointer, kind}))
        return false;
    storeWord(pointer, position);
    if (!m_tavoService->write({pointer}).ok())
        return false;
    return m_tavoService->read({kind}).ok() && kind->to<uint16_t>() != 0;
}

std::optional<uint32_t> Reader::findFreeSlot(bool backlight)
{
    const Object pointer = Vexa::NetworkObject::Create(kExternal.pointer, m_dataMap);
    const Object kind = Vexa::NetworkObject::Create(kExternal.learningKind, m_dataMap);
    const Object date = Vexa::NetworkObject::Create(kExternal.date, m_dataMap);
    if (!m_tavoService || !allValid({pointer, kind, date}))
        return std::nullopt;
    // Returns a position, not a slot, so background results are 100..109. A position whose write
    // or read fails is skipped, not taken as free.
    const uint32_t first = backlight ? kBacklightOffset : 0;
    for (uint32_t position = first; position < first + 10; ++position) {
        storeWord(pointer, static_cast<uint16_t>(position));
        if (!m_tavoService->write({pointer}).ok())
            continue;
        if (!m_tavoService->read({kind, date}).ok())
            continue;
        if (kind->to<uint16_t>() == 0)
            return position;
    }
    return std::nullopt;
}

Result Reader::receiveDataSet(uint32_t slot, int set, uint32_t kind)
{
    // Slot s becomes position s for the flame set and 100 + s for the background set.
    if (set != Flame && set != Backlight)
        return Result::failure();
    return historyReceive(set == Flame ? slot : slot + kBacklightOffset, kind);
}

Result Reader::receiveDataSetInfo(uint32_t slot, int set, uint32_t kind)
{
    if (set != Flame && set != Backlight)
        return Result::failure();
    return historyReceiveInfo(set == Flame ? slot : slot + kBacklightOffset, kind);
}

Result Reader::historyReceiveInfo(uint32_t position, uint32_t kind)
{
    const Block* block = blockOf(kind);
    if (!block || !isValidPosition(position, kind) || !m_tavoService)
        return Result::failure();

    const auto create = [this](uint16_t id) { return Vexa::NetworkObject::Create(id, m_dataMap); };
    const Object pointer = create(block->pointer);
    const Object learningKind = create(block->learningKind);
    const Object duration = create(block->duration);
    const Object range = create(block->range);
    const Object temperature = create(block->temperature);
    const Object date = create(block->date);
    // The pointer is written alone before these fields are read, because the fields show the
    // position that the pointer names.
    Objects fields{learningKind, duration, range, temperature, date};
    Object comment;
    if (block->comment != 0) {
        comment = create(block->comment);
        fields.push_back(comment);
    }
    if (!allValid(joined({pointer}, fields)))
        return Result::failure();

    storeWord(pointer, static_cast<uint16_t>(position));
    if (Result written = m_tavoService->write({pointer}); !written.ok())
        return written;
    if (Result read = m_tavoService->read(fields); !read.ok())
        return read;

    // The target set follows the position, not the caller: a flame position always fills set 0.
    DataSet& set = m_data->dataSet(isFlamePosition(position, kind) ? Flame : Backlight);
    // An empty position clears only kind, position and validity; the tables, date, comment and
    // other fields keep their old values.
    if (learningKind->to<uint16_t>() == 0) {
        set.storageKind = NoStorage;
        set.storagePosition.reset();
        set.valid = false;
        return Result::success();
    }
    set.storageKind = kind;
    set.storagePosition = position;
    set.duration = duration->to<uint32_t>();
    set.range = range->to<uint16_t>();
    set.temperature = temperature->to<float>();
    set.date = date->to<uint32_t>();
    // Blocks without a comment object get a translated label numbered from the position: 1 and 101
    // both give 2.
    if (comment)
        set.comment = comment->to<std::string>();
    else
        set.comment = qtTrId("label_autolearn_data_internal", static_cast<int>(position % 100 + 1)).toStdString();
    // A zero duration makes the set not valid, so historyReceive then skips its tables.
    set.valid = set.duration > 0;
    return Result::success();
}

Result Reader::historyReceive(uint32_t position, uint32_t kind)
{
    const Block* block = blockOf(kind);
    if (!block || !isValidPosition(position, kind) || !m_tavoService)
        return Result::failure();

    const Object pointer = Vexa::NetworkObject::Create(block->pointer, m_dataMap);
    const Object segment = Vexa::NetworkObject::Create(block->segment, m_dataMap);
    const Object statistic = Vexa::NetworkObject::Create(block->statistic, m_dataMap);
    const Objects values = valueObjects(block->firstValue, m_dataMap);
    if (!allValid(joined({pointer, segment, statistic}, values)))
        return Result::failure();

    // The header read decides validity; a set that is not valid returns success with its tables
    // untouched.
    if (Result info = historyReceiveInfo(position, kind); !info.ok())
        return info;
    DataSet& set = m_data->dataSet(isFlamePosition(position, kind) ? Flame : Backlight);
    if (!set.valid)
        return Result::success();

    // The pointer is set once, and the twelve combinations then each select their segment and
    // statistic and read ten values into the set.
    storeWord(pointer, static_cast<uint16_t>(position));
    if (Result written = m_tavoService->write({pointer}); !written.ok()) {
        qDebug() << "AutoLearn::Reader::historyReceive: failed to write data set pointer";
        return written;
    }
    for (size_t k = 0; k < kCombinations.size(); ++k) {
        const Combination c = kCombinations[k];
        if (Result r = selectCombination(*m_tavoService, segment, statistic, c); !r.ok())
            return r;
        if (Result r = m_tavoService->read(values); !r.ok())
            return r;
        for (size_t i = 0; i < values.size(); ++i)
            field(set, c, i) = values[i]->to<uint32_t>();
    }
    // Reached only after all twelve combinations. A failure midway returns with intensitiesLoaded
    // unchanged while part of the tables already holds new values.
    set.intensitiesLoaded = true;
    return Result::success();
}

Result Reader::receiveBasisData(uint16_t range, int set)
{
    if (set != Flame && set != Backlight)
        return Result::failure();
    const uint32_t position = (set == Flame ? kBasisFlame : kBasisBacklight) + range;
    Result result = historyReceive(position, External);
    // After a successful read, an empty comment gets a fixed default; this applies also when the
    // set came back not valid.
    if (result.ok() && m_data->dataSet(set).comment.empty())
        m_data->dataSet(set).comment = "Basis learn data";
    return result;
}

Result Reader::receiveBasisLearnData(uint16_t range)
{
    // Flame first; a flame failure leaves the background set untouched.
    if (Result flame = receiveBasisData(range, Flame); !flame.ok())
        return flame;
    return receiveBasisData(range, Backlight);
}

Result Reader::storeDataSet(uint32_t position)
{
    if (!isWritablePosition(position) || !m_tavoService)
        return Result::failure();
    const auto create = [this](uint16_t id) { return Vexa::NetworkObject::Create(id, m_dataMap); };
    const Object pointer = create(kExternal.pointer);
    const Object comment = create(kExternal.comment);
    const Object duration = create(kExternal.duration);
    const Object range = create(kExternal.range);
    const Object temperature = create(kExternal.temperature);
    const Object date = create(kExternal.date);
    const Object segment = create(kExternal.segment);
    const Object statistic = create(kExternal.statistic);
    const Objects values = valueObjects(kExternal.firstValue, m_dataMap);
    if (!allValid(joined({pointer, comment, duration, range, temperature, date, segment, statistic}, values)))
        return Result::failure();

    // The position's kind picks set 0 or 1; a set that is not valid writes nothing and still
    // returns success.
    DataSet& set = m_data->dataSet(isFlamePosition(position, External) ? Flame : Backlight);
    if (!set.valid)
        return Result::success();

    storeWord(pointer, static_cast<uint16_t>(position));
    // The device holds 40 bytes; a longer comment keeps its leading whole characters.
    const std::string text = deviceComment(set.comment);
    if (text.size() != set.comment.size())
        qDebug() << "AutoLearn::Reader::storeDataSet(): the comment is cut to" << text.size() << "of"
                 << set.comment.size() << "bytes";
    comment->from(text);
    storeLong(duration, static_cast<uint32_t>(set.duration));
    storeWord(range, set.range);
    temperature->from(set.temperature);
    storeLong(date, set.date);

    // The pointer goes first, then the header, then the values: the header and value writes land
    // in the position that the pointer names.
    if (Result r = m_tavoService->write({pointer}); !r.ok())
        return r;
    if (Result r = m_tavoService->write({comment, temperature, range, duration, date}); !r.ok())
        return r;
    // The values come from the same field mapping that reading uses, so a stored set reads back
    // into the same members.
    for (const Combination c : kCombinations) {
        if (Result r = selectCombination(*m_tavoService, segment, statistic, c); !r.ok())
            return r;
        for (size_t i = 0; i < values.size(); ++i)
            storeLong(values[i], field(set, c, i));
        if (Result r = m_tavoService->write(values); !r.ok())
            return r;
    }
    // Save runs only when every write succeeded; any earlier failure returns without it.
    return m_tavoService->execute(kSaveExternal);
}

Result Reader::sendDataSet(uint32_t slot, int set)
{
    // An unknown index or a set that is not valid is no error: the call returns success without
    // any request.
    if ((set != Flame && set != Backlight) || !m_data->dataSet(set).valid)
        return Result::success();
    return storeDataSet(set == Flame ? slot : slot + kBacklightOffset);
}

Result Reader::resetDataSet(uint32_t position)
{
    if (!isWritablePosition(position) || !m_tavoService)
        return Result::failure();
    const Object pointer = Vexa::NetworkObject::Create(kExternal.pointer, m_dataMap);
    // One list for the check and the write (GCC 12 misreads two temporary lists at -O2).
    const Objects written{pointer};
    if (!allValid(written))
        return Result::failure();
    // Reset and then save, in that order, both acting on the position just written into the
    // pointer.
    storeWord(pointer, static_cast<uint16_t>(position));
    if (Result r = m_tavoService->write(written); !r.ok())
        return r;
    if (Result r = m_tavoService->execute(kResetExternal); !r.ok())
        return r;
    return m_tavoService->execute(kSaveExternal);
}

Result Reader::sendLearnData(uint16_t range)
{
    // A set that is not valid resets its basis position instead of leaving old data there. A valid
    // set takes the range argument before storing, which overwrites its own range.
    const auto send = [this, range](int index, uint32_t position) {
        DataSet& set = m_data->dataSet(index);
        if (!set.valid)
            return resetDataSet(position);
        set.range = range;
        return storeDataSet(position);
    };
    // The background set is sent only when the flame step succeeded.
    if (Result flame = send(Flame, kBasisFlame + range); !flame.ok())
        return flame;
    return send(Backlight, kBasisBacklight + range);
}

Result Reader::startMeasurement()
{
    const Object reset = Vexa::NetworkObject::Create(kLiveReset, m_dataMap);
    if (!m_tavoService || !allValid({reset}))
        return Result::failure();
    // The start counts only once the device has cleared the reset object. Three failed read-backs
    // fail the call and keep the previous start time.
    storeWord(reset, 1);
    if (!m_tavoService->write({reset}).ok())
        return Result::failure();
    bool done = false;
    for (int i = 0; i < kResetReads && !done; ++i)
        done = m_tavoService->read({reset}).ok() && reset->to<uint16_t>() == 0;
    if (!done)
        return Result::failure();
    // Kept as the clock's raw tick count; readMeasurement divides the tick difference by 1000 for
    // the duration.
    m_measurementStart = now().time_since_epoch().count();
    return Result::success();
}

Result Reader::readMeasurement(int index)
{
    // Only the record's two sets take a measurement; the shared empty set is never written.
    if (index != Flame && index != Backlight) {
        qDebug() << "AutoLearn::Reader::readMeasurement(): no data set" << index;
        return Result::failure();
    }
    DataSet& set = m_data->dataSet(index);

    const auto create = [this](uint16_t id) { return Vexa::NetworkObject::Create(id, m_dataMap); };
    const Objects values = valueObjects(kLiveFirstValue, m_dataMap);
    const Object segment = create(kLiveSegment);
    const Object statistic = create(kLiveStatistic);
    const Object status = create(kCalculationStatus);
    const Object temperature = create(kDeviceTemperature);
    const Object range = create(kActiveRange);
    if (!m_tavoService || !allValid(joined(values, {segment, statistic, status, temperature, range})))
        return Result::failure();

    reportProgress(0);
    bool allRead = true;
    for (size_t k = 0; k < kCombinations.size(); ++k) {
        const Combination c = kCombinations[k];
        // Unlike the storage blocks, both selectors are written for every combination, in one
        // request.
        storeWord(segment, c.segment);
        storeWord(statistic, c.statistic);
        // A failure stops the loop, and the combinations already read stay in the tables.
        if (!m_tavoService->write({segment, statistic}).ok() || !m_tavoService->read(values).ok()) {
            allRead = false;
            break;
        }
        for (size_t i = 0; i < values.size(); ++i)
            field(set, c, i) = values[i]->to<uint32_t>();
        // After combination k the progress is k * 100 / 12, giving 0, 8, 16 ... 91. The final 100
        // follows even after a failure.
        reportProgress(static_cast<int>(k * 100 / kCombinations.size()));
    }
    reportProgress(100);

    uint16_t statusValue = 0;
    bool succeeded = false;
    // Status 0 is the only success; temperature and range are taken whenever this read works, even
    // with a nonzero status.
    if (allRead && m_tavoService->read({status, temperature, range}).ok()) {
        set.temperature = temperature->to<float>();
        set.range = range->to<uint16_t>();
        statusValue = status->to<uint16_t>();
        if (statusValue == 0) {
            set.valid = true;
            set.intensitiesLoaded = true;
            succeeded = true;
        }
    }

    // The tables now hold the failed run's values: whatever the set held before, it no longer
    // holds a learned measurement.
    if (!succeeded) {
        set.valid = false;
        set.intensitiesLoaded = false;
    }

    const Time::Point end = now();
    // Stays 0 when the status was never read, so the flags then show no bits.
    m_statusFlags = statusValue;
    // Kind, duration and date are set on success and failure alike. Example: start 10000 and end
    // 250000 ticks give a duration of 240.
    set.storageKind = Measurement;
    set.duration = (end.time_since_epoch().count() - m_measurementStart) / 1000;
    set.date = static_cast<uint32_t>(Time::toSeconds(end));
    return succeeded ? Result::success() : Result::failure();
}

} // namespace AutoLearn

/*
 * Serves the two auto-learn blocks of the simulated flame monitor from in-memory sets. attachTo
 * first creates every position each block has, then hook defines the objects and installs
 * closures. Write checks validate the pointer, segment and statistic selectors; read hooks call
 * refresh to copy the selected set's fields into the server just before a read; in the external
 * block, write hooks call store to put written bytes back into the selected set. The selectors
 * live only in the server's object values, which selected reads back. The sets, the saved copy and
 * the fault switches sit under m_mutex, which the closures and the test accessors take.
 */
#include "autolearn_storage.h"

#include "sim/autolearn_segments.h"
#include "sim/device_profile.h"
#include "sim/little_endian.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace Sim {

namespace {

using namespace RoleBits;
// Operators may read too, but only technician or manufacturer may write selectors, data or
// functions.
constexpr uint32_t ReadRoles = Operator | Technician | Manufacturer;
constexpr uint32_t WriteRoles = Technician | Manufacturer;
// store gives an empty position this kind on its first write, which is what makes refresh count
// that position as used.
constexpr uint16_t TookWritten = 2; // kind of learning of a set that a tool wrote

} // namespace

namespace {

// Where a block keeps what.
struct Layout {
    // Object ids of the block's objects; slotCount is how many flame positions (and as many
    // background positions from 100) exist, and basis adds positions 1000..1003 and 1100..1103.
    uint16_t flameCount, backlightCount, pointer, segment, statistic, date, learningKind, duration, range;
    uint16_t comment;    // 0: none
    uint16_t firstValue; // filter i at firstValue + 2 (i - 1)
    uint16_t temperature;
    uint16_t save, reset; // 0: none
    uint16_t slotCount;
    bool basis;

    // True only for the ten ids firstValue, firstValue + 2, ..., firstValue + 18; for the external
    // block that is 2915..2933, and an id in between such as 2916 is not a value.
    bool isValue(uint16_t id) const { return id >= firstValue && id <= firstValue + 18 && (id - firstValue) % 2 == 0; }
};

// Marks an object a block lacks; the internal block lacks comment, save and reset, and hook
// returns before defining save and reset for it.
constexpr uint16_t None = 0;
constexpr Layout kInternalLayout{2833, 2834, 2835, 2836, 2837, 2838, 2840, 2841, 2843,
                                 None, 2844, 2864, None, None, 2,    false};
constexpr Layout kExternalLayout{2884, 2885, 2886, 2887, 2888, 2889, 2891, 2892, 2894,
                                 2895, 2915, 2935, 2937, 2938, 10,   true};

const Layout& layoutOf(AutoLearnStorage::Block block)
{
    return block == AutoLearnStorage::Block::Internal ? kInternalLayout : kExternalLayout;
}

} // namespace

// Zero-fills first so that a shorter text leaves no old bytes; a text over 40 bytes is cut to 40.
void StoredLearnSet::setComment(const std::string& text)
{
    comment.fill(0);
    std::memcpy(comment.data(), text.data(), std::min(text.size(), comment.size()));
}

// Strips only trailing zero bytes; a zero inside the comment stays in the returned text.
std::string StoredLearnSet::commentText() const
{
    std::string text(comment.begin(), comment.end());
    while (!text.empty() && text.back() == '\0')
        text.pop_back();
    return text;
}

// m_server is set before the hooks exist because every closure reaches the server through it.
void AutoLearnStorage::attachTo(ObjectServer& server)
{
    m_server = &server;
    {
        std::lock_guard lock(m_mutex);
        // operator[] creates each position as an empty set: internal 0, 1, 100, 101; external
        // 0..9, 100..109, 1000..1003 and 1100..1103. These keys are the only positions the pointer
        // check accepts and store writes to.
        for (const auto* layout : {&kInternalLayout, &kExternalLayout}) {
            auto& sets = (layout == &kInternalLayout ? m_internal : m_external).sets;
            for (uint16_t s = 0; s < layout->slotCount; ++s) {
                sets[s];
                sets[static_cast<uint16_t>(100 + s)];
            }
            if (layout->basis)
                for (uint16_t r = 0; r < 4; ++r) {
                    sets[static_cast<uint16_t>(1000 + r)];
                    sets[static_cast<uint16_t>(1100 + r)];
                }
        }
    }
    // The hooks are installed after the lock is released; the closures take the lock themselves
    // when they run.
    hook(server, Block::Internal);
    hook(server, Block::External);
}

// The internal block's data objects get write roles 0, so only its selectors are writable, and it
// gets no write hooks, save or reset.
void AutoLearnStorage::hook(ObjectServer& server, Block block)
{
    const Layout& l = layoutOf(block);
    const bool writable = block == Block::External;
    const uint32_t dataWrite = writable ? WriteRoles : 0;

    for (const uint16_t id : {l.flameCount, l.backlightCount, l.learningKind})
        server.define({id, 2, ReadRoles, 0});
    for (const uint16_t id : {l.pointer, l.segment, l.statistic})
        server.define({id, 2, ReadRoles, WriteRoles});
    for (const uint16_t id : {l.date, l.duration, l.temperature})
        server.define({id, 4, ReadRoles, dataWrite});
    server.define({l.range, 2, ReadRoles, dataWrite});
    if (l.comment != None)
        server.define({l.comment, static_cast<uint16_t>(StoredLearnSet::CommentBytes), ReadRoles, dataWrite});
    for (uint16_t i = 0; i < 10; ++i)
        server.define({static_cast<uint16_t>(l.firstValue + 2 * i), 4, ReadRoles, dataWrite});

    // The closures keep only a weak pointer, so once the storage is gone each does nothing and
    // answers 0. weak_from_this is empty unless the storage is held by a shared_ptr, in which case
    // every hook is inert.
    std::weak_ptr<AutoLearnStorage> weak = weak_from_this();

    // Selectors: only positions, segments and statistics the block has.
    server.setWriteCheck(l.pointer, [weak, block](uint16_t, const std::vector<uint8_t>& bytes) -> uint8_t {
        const auto self = weak.lock();
        if (!self)
            return 0;
        std::lock_guard lock(self->m_mutex);
        // Accepts only a position attachTo created; for example, 5 is refused in the internal
        // block but accepted in the external one.
        return self->state(block).sets.count(static_cast<uint16_t>(fromLittleEndian32(bytes))) ? 0 : IllegalValue;
    });
    server.setWriteCheck(l.segment, [](uint16_t, const std::vector<uint8_t>& bytes) -> uint8_t {
        return segmentIndex(fromLittleEndian32(bytes)) ? 0 : IllegalValue;
    });
    server.setWriteCheck(l.statistic, [](uint16_t, const std::vector<uint8_t>& bytes) -> uint8_t {
        return fromLittleEndian32(bytes) <= 2 ? 0 : IllegalValue;
    });

    // Everything a tool reads is taken from the selected set as it stands.
    const auto readHook = [weak, block](uint16_t id) -> uint8_t {
        const auto self = weak.lock();
        return self ? self->refresh(block, id) : uint8_t{0};
    };
    // The pointer, segment and statistic are not refreshed, so they read back as last written.
    std::vector<uint16_t> shown{l.flameCount, l.backlightCount, l.date, l.learningKind, l.duration, l.range,
                                l.temperature};
    if (l.comment != None)
        shown.push_back(l.comment);
    for (uint16_t i = 0; i < 10; ++i)
        shown.push_back(static_cast<uint16_t>(l.firstValue + 2 * i));
    for (const uint16_t id : shown)
        server.setReadHook(id, readHook);

    if (!writable)
        return;
    const auto writeHook = [weak, block](uint16_t id, const std::vector<uint8_t>& bytes) {
        if (const auto self = weak.lock())
            self->store(block, id, bytes);
    };
    // The counts and the kind of learning get no write hook, so the kind changes only through
    // store marking an empty position.
    std::vector<uint16_t> written{l.date, l.duration, l.range, l.temperature, l.comment};
    for (uint16_t i = 0; i < 10; ++i)
        written.push_back(static_cast<uint16_t>(l.firstValue + 2 * i));
    for (const uint16_t id : written)
        server.setWriteHook(id, writeHook);

    server.define({l.save, 2, ReadRoles, WriteRoles, true});
    server.define({l.reset, 2, ReadRoles, WriteRoles, true});
    server.setFunctionAction(l.save, [weak]() -> uint8_t {
        if (const auto self = weak.lock()) {
            std::lock_guard lock(self->m_mutex);
            // Copies all external working sets, replacing any earlier copy; the working sets are
            // left as they are.
            self->m_saved = self->m_external.sets;
        }
        return 0;
    });
    server.setFunctionAction(l.reset, [weak, pointer = l.pointer]() -> uint8_t {
        if (const auto self = weak.lock()) {
            std::lock_guard lock(self->m_mutex);
            // Empties only the working set of the selected position; the saved copy keeps what the
            // last save stored.
            self->m_external.sets[self->selected(pointer)] = StoredLearnSet{};
        }
        return 0;
    });
}

// Decodes a selector from the server's stored value; an object with no value decodes from an empty
// vector. This is only usable after attachTo has set m_server.
uint16_t AutoLearnStorage::selected(uint16_t id) const
{
    return static_cast<uint16_t>(fromLittleEndian32(m_server->value(id).value_or(std::vector<uint8_t>{})));
}

// Returns the exception code the read is answered with, 0 for none, after storing the value into
// the server.
uint8_t AutoLearnStorage::refresh(Block block, uint16_t id)
{
    const Layout& l = layoutOf(block);
    std::lock_guard lock(m_mutex);
    const BlockState& s = state(block);

    if (id == l.flameCount || id == l.backlightCount) {
        if (m_failCounterRead)
            return DeviceBusy;
        uint16_t flame = 0;
        uint16_t backlight = 0;
        // Counts used positions: below 100 as flame, 100..999 as background; basis positions from
        // 1000 are not counted. For example, used sets at 0, 3 and 100 give flame 2 and background
        // 1.
        for (const auto& [position, set] : s.sets) {
            if (set.learningKind == 0)
                continue;
            if (position < 100)
                ++flame;
            else if (position < 1000)
                ++backlight;
        }
        // Fixed counts replace the computed ones whenever a test has set them.
        if (s.fixedCounts)
            std::tie(flame, backlight) = *s.fixedCounts;
        m_server->setValue(id, toLittleEndian(id == l.flameCount ? flame : backlight, 2));
        return 0;
    }

    // A position the block lacks reads as an empty set, all zeros.
    const auto found = s.sets.find(selected(l.pointer));
    const StoredLearnSet set = found != s.sets.end() ? found->second : StoredLearnSet{};
    if (id == l.date)
        m_server->setValue(id, toLittleEndian(set.date, 4));
    else if (id == l.learningKind)
        m_server->setValue(id, toLittleEndian(set.learningKind, 2));
    else if (id == l.duration)
        m_server->setValue(id, toLittleEndian(set.duration, 4));
    else if (id == l.range)
        m_server->setValue(id, toLittleEndian(set.range, 2));
    else if (id == l.temperature)
        m_server->setValue(id, toLittleEndian(std::bit_cast<uint32_t>(set.temperature), 4));
    else if (id == l.comment)
        m_server->setValue(id, std::vector<uint8_t>(set.comment.begin(), set.comment.end()));
    else if (l.isValue(id)) {
        // The filter index comes from the id: external 2919 gives (2919 - 2915) / 2 = 2, which is
        // filter 3. An unknown segment or a statistic above 2 reads 0.
        const auto segment = segmentIndex(selected(l.segment));
        const uint16_t statistic = selected(l.statistic);
        const size_t filter = static_cast<size_t>(id - l.firstValue) / 2;
        const uint32_t value = segment && statistic <= 2 ? set.values[*segment][statistic][filter] : 0;
        m_server->setValue(id, toLittleEndian(value, 4));
    }
    return 0;
}

// A pointer to no position drops the write without any answer code.
void AutoLearnStorage::store(Block block, uint16_t id, const std::vector<uint8_t>& bytes)
{
    const Layout& l = layoutOf(block);
    std::lock_guard lock(m_mutex);
    auto found = state(block).sets.find(selected(l.pointer));
    if (found == state(block).sets.end())
        return;
    StoredLearnSet& set = found->second;
    if (set.learningKind == 0)
        set.learningKind = TookWritten;
    if (id == l.date)
        set.date = fromLittleEndian32(bytes);
    else if (id == l.duration)
        set.duration = fromLittleEndian32(bytes);
    else if (id == l.range)
        set.range = static_cast<uint16_t>(fromLittleEndian32(bytes));
    else if (id == l.temperature)
        set.temperature = std::bit_cast<float>(fromLittleEndian32(bytes));
    else if (id == l.comment)
        std::copy_n(bytes.begin(), std::min(bytes.size(), set.comment.size()), set.comment.begin());
    else if (l.isValue(id)) {
        const auto segment = segmentIndex(selected(l.segment));
        const uint16_t statistic = selected(l.statistic);
        // A value written under an invalid segment or statistic is dropped.
        if (segment && statistic <= 2)
            set.values[*segment][statistic][static_cast<size_t>(id - l.firstValue) / 2] = fromLittleEndian32(bytes);
    }
}

// A position the block lacks is ignored, so tests cannot add positions.
void AutoLearnStorage::setSet(Block block, uint16_t position, const StoredLearnSet& set)
{
    std::lock_guard lock(m_mutex);
    auto found = state(block).sets.find(position);
    if (found != state(block).sets.end())
        found->second = set;
}

std::optional<StoredLearnSet> AutoLearnStorage::set(Block block, uint16_t position) const
{
    std::lock_guard lock(m_mutex);
    const auto found = state(block).sets.find(position);
    if (found == state(block).sets.end())
        return std::nullopt;
    return found->second;
}

std::optional<StoredLearnSet> AutoLearnStorage::savedSet(uint16_t position) const
{
    std::lock_guard lock(m_mutex);
    if (!m_saved)
        return std::nullopt;
    const auto found = m_saved->find(position);
    if (found == m_saved->end())
        return std::nullopt;
    return found->second;
}

// Passing no value makes refresh compute the counts from the sets again.
void AutoLearnStorage::fixCounts(Block block, std::optional<std::pair<uint16_t, uint16_t>> counts)
{
    std::lock_guard lock(m_mutex);
    state(block).fixedCounts = counts;
}

void AutoLearnStorage::setFailCounterRead(bool fail)
{
    std::lock_guard lock(m_mutex);
    m_failCounterRead = fail;
}

} // namespace Sim

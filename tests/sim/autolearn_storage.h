#pragma once

// The auto-learn storage of a simulated flame monitor: two blocks of objects through which a
// tool reads (and, in the external block, writes) learned data sets position by position.
//
//   internal block (the device's own auto-learn, read only): 2833 / 2834 number of stored
//     flame / background sets, 2835 data-set pointer, 2836 intensity segment, 2837 statistic,
//     2838 date (operating-time seconds), 2840 kind of learning (0: empty), 2841 duration,
//     2843 range, 2844 + 2 (i - 1) value of filter i, 2864 temperature (float);
//     positions 0, 1 (flame) and 100, 101 (background).
//   external block (written by tools): 2884 / 2885 counts, 2886 pointer, 2887 segment, 2888
//     statistic, 2889 date (UTC seconds), 2891 kind of learning, 2892 duration, 2894 range,
//     2895 comment (40 bytes), 2915 + 2 (i - 1) value of filter i, 2935 temperature, 2937
//     save, 2938 reset to default; positions 0..9, 100..109 and the basis positions
//     1000..1003 (flame of range A..D) and 1100..1103 (background).
//
// Segments: 1 UV intensity, 2 IR intensity, 4 UV block intensity, 5 IR block intensity;
// statistics: 0 minimum, 1 maximum, 2 mean. Integers little-endian, floats IEEE-754 single
// little-endian, the comment zero-padded.
//
// Behaviour that the object tables leave open, as this simulated device shows it:
// - The pointer, segment and statistic stay as last written, for every later request.
// - A pointer to a position the block does not have, a segment other than 1, 2, 4, 5 or a
//   statistic above 2 is refused with IllegalValue (4).
// - Reads show the selected position's set as it stands; an empty position reads all zeros.
// - A write into the external block lands in the selected position's working set and marks
//   the position used, kind of learning 2 (written by a tool), when it was empty. Save (2937)
//   copies every working set into the non-volatile store; reset (2938) empties the selected
//   position's working set.
// - The counters count the used slot positions (0..9 flame, 100..109 background; the basis
//   positions are not counted) unless a test fixes them.
//
// Fault switch (one row in the reader's fault table):
//   failCounterRead   reads of the four counters are answered with DeviceBusy (10)
//
// One instance serves one object server; its hooks run on the serving thread while the store
// is locked. Tests may seed and inspect it from any thread.

#include "sim/object_server.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace Sim {

struct StoredLearnSet {
    static constexpr size_t CommentBytes = 40;

    uint16_t learningKind = 0; // 0: the position is empty
    uint32_t date = 0;
    uint32_t duration = 0;
    uint16_t range = 0;
    float temperature = 0.0f;
    std::array<uint8_t, CommentBytes> comment{};
    // values[segment index: 0 UV, 1 IR, 2 block UV, 3 block IR][statistic][filter - 1]
    std::array<std::array<std::array<uint32_t, 10>, 3>, 4> values{};

    bool operator==(const StoredLearnSet&) const = default;

    void setComment(const std::string& text);
    // The comment bytes without their trailing zeros.
    std::string commentText() const;
};

class AutoLearnStorage : public std::enable_shared_from_this<AutoLearnStorage> {
public:
    enum class Block { Internal, External };
    static constexpr uint8_t IllegalValue = 4;
    static constexpr uint8_t DeviceBusy = 10;

    // Defines both blocks' objects and installs the hooks.
    void attachTo(ObjectServer& server);

    void setSet(Block block, uint16_t position, const StoredLearnSet& set);
    // The working set of a position (an empty set for an empty position); no value for a
    // position the block does not have.
    std::optional<StoredLearnSet> set(Block block, uint16_t position) const;
    // The external position's set as the last save stored it; no value before any save.
    std::optional<StoredLearnSet> savedSet(uint16_t position) const;

    // Fixes the two counters of a block (flame, background); no value counts again.
    void fixCounts(Block block, std::optional<std::pair<uint16_t, uint16_t>> counts);
    void setFailCounterRead(bool fail);

private:
    struct BlockState {
        std::map<uint16_t, StoredLearnSet> sets; // every position of the block
        std::optional<std::pair<uint16_t, uint16_t>> fixedCounts;
    };
    BlockState& state(Block block) { return block == Block::Internal ? m_internal : m_external; }
    const BlockState& state(Block block) const { return block == Block::Internal ? m_internal : m_external; }
    void hook(ObjectServer& server, Block block);
    uint8_t refresh(Block block, uint16_t id);
    void store(Block block, uint16_t id, const std::vector<uint8_t>& bytes);
    uint16_t selected(uint16_t id) const;

    ObjectServer* m_server = nullptr; // set by attachTo; the server owns the hooks that own this
    mutable std::mutex m_mutex;
    BlockState m_internal;
    BlockState m_external;
    std::optional<std::map<uint16_t, StoredLearnSet>> m_saved;
    bool m_failCounterRead = false;
};

} // namespace Sim

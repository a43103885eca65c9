#pragma once

// Moves auto-learn data sets between a flame monitor and one AutoLearn::Data record through
// the device's numbered objects and the request service.
//
// The device keeps learned sets in an internal storage (its own auto-learn, 2 slots per set),
// an external storage that tools write (10 slots per set) and, in the external block, one
// position per range and set for the range's basis learn data. A set is addressed by its
// position number, written into the block's data-set pointer:
//
//   s            flame set in slot s          100 + s   background set in slot s
//   1000 + r     basis flame set of range r   1100 + r  basis background set of range r
//
// A flame position goes with set 0 of the record, any other with set 1. The per-filter values
// show the statistic chosen by two segment selectors; a whole set is walked as UV, IR, block
// UV, block IR intensity, each with minimum, maximum, mean.
//
// Every operation runs in the calling thread (the shared worker thread) and blocks while the
// request service carries out each request. The device keeps its selectors between requests,
// so two readers of one device must not interleave. No locking: the caller reads the record
// after an operation has returned.

#include "setup/autolearn_data.h"
#include "shell/values/time.h"

#include "link/result.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Vexa {
class DataMap;
class TavoService;
} // namespace Vexa

namespace AutoLearn {

class Reader {
public:
    struct DataSetInfo {
        uint32_t flameCount = 0;
        uint32_t backlightCount = 0;
        bool hasBasisFlame = false;
        bool hasBasisBacklight = false;
    };

    // Bytes of the device's comment object; longer comments are cut to whole characters.
    static constexpr size_t CommentBytes = 40;

    Reader(std::shared_ptr<Vexa::TavoService> tavoService, std::shared_ptr<Vexa::DataMap> dataMap);

    std::shared_ptr<Data> data() const { return m_data; }
    void setData(std::shared_ptr<Data> data);
    void resetData();
    void setDataSet(int index, const DataSet& set);
    void setProgress(std::function<void(int)> progress);
    void clearProgress();
    uint16_t statusFlags() const { return m_statusFlags; }
    int64_t measurementStart() const { return m_measurementStart; }
    // Where the measurement reads the time; the system clock unless a test sets another.
    void setClock(std::function<Time::Point()> clock);

    // 2 for Internal, 10 for External, else 0.
    static int storageSlotCount(uint32_t kind);
    static bool isFlamePosition(uint32_t position, uint32_t kind);
    static bool isValidPosition(uint32_t position, uint32_t kind);
    // The positions that the external block stores into and resets: 0..9, 100..109,
    // 1000..1003, 1100..1103.
    static bool isWritablePosition(uint32_t position);

    DataSetInfo getDataSetInfo(uint16_t range);
    bool hasDataSet(uint16_t position);
    std::optional<uint32_t> findFreeSlot(bool backlight);

    Result receiveDataSet(uint32_t slot, int set, uint32_t kind);
    Result receiveDataSetInfo(uint32_t slot, int set, uint32_t kind);
    Result historyReceive(uint32_t position, uint32_t kind);
    Result historyReceiveInfo(uint32_t position, uint32_t kind);
    Result receiveBasisData(uint16_t range, int set);
    Result receiveBasisLearnData(uint16_t range);

    Result storeDataSet(uint32_t position);
    Result sendDataSet(uint32_t slot, int set);
    Result resetDataSet(uint32_t position);
    Result sendLearnData(uint16_t range);

    // Resets the device's running statistics and notes the start time.
    Result startMeasurement();
    // The running statistics into set 0 or 1 of the record; any other index is refused. A
    // failed measurement leaves the set not valid, whatever it held before.
    Result readMeasurement(int set);

    // The device comment of a text: the whole text when it fits, else the longest prefix of
    // whole UTF-8 characters within CommentBytes.
    static std::string deviceComment(const std::string& comment);

private:
    void reportProgress(int percent) const;
    Time::Point now() const;

    std::shared_ptr<Vexa::TavoService> m_tavoService;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    std::shared_ptr<Data> m_data;
    int64_t m_measurementStart = 0;
    std::function<void(int)> m_progress;
    uint16_t m_statusFlags = 0;
    std::function<Time::Point()> m_clock;
};

} // namespace AutoLearn

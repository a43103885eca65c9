#pragma once

// Reads the live values of a flame monitor. The device samples its flame intensity every
// 10 ms and publishes the samples in segments of ten (intensity and block intensity), with a
// data-set number that advances by one per segment (modulo 256), next to further live values:
// per-filter intensities, flame monitor status, active range, active intensity threshold and
// a block of diagnosis objects. The reader reads the selected objects in one request and
// turns one segment into ten time-stamped samples and, when selected, one diagnosis record.
//
//   IntensityReader reader(service, dataMap);
//   reader.selectValues(Parameter::Plot::Intensity | Parameter::Plot::BlockIntensity);
//   reader.start();                                  // restarts the device's segments
//   std::vector<IntensityReader::Sample> samples;
//   IntensityReader::DiagnosisRecord diagnosis;
//   reader.readValues(samples, diagnosis);           // every 100 ms
//
// Sample times: the first read after start() dates its first sample at the clock's now and
// every further sample 10 ms after the one before it, across the wrap of the data-set number
// (index 2559 -> 0). A read that finds the same data-set number again has no new segment
// (noNewData()). Segments that passed between two reads are counted (lostSegments()); after a
// pause too long to tell how often the counter wrapped, or a data-set number that went back
// instead of wrapping, the time base starts again at the clock's now. Whatever the device's
// counter and clock do, no sample is ever dated at or before one given out earlier, also
// across start(): the samples of a reader can always be stored in one recording.
//
// Not shared between threads: every operation runs in the owner's worker thread and blocks
// until the request service has executed its request.

#include "objects/network_object.h"
#include "shell/values/time.h"

#include "link/result.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Vexa {
class DataMap;
class TavoService;
} // namespace Vexa

// The object's first eight bytes as a little-endian number; 0 when it has fewer.
uint64_t objectValueUInt64(const Vexa::NetworkObject& object);

class IntensityReader {
public:
    struct Sample {
        int64_t time = 0; // ms since 1970
        uint32_t index = 0;
        uint32_t intensity = 0;
        uint32_t blockIntensity = 0;
        bool operator==(const Sample&) const = default;
    };

    static constexpr size_t CheckCount = 19;

    struct ChannelCheck {
        uint32_t kind = 0; // 0 error, 1 successful, 2 canceled (high byte of raw)
        uint32_t raw = 0;  // the check's 16-bit status word
        uint32_t info = 0; // its error bits; the top byte is the check's number
        bool operator==(const ChannelCheck&) const = default;
    };

    struct DiagnosisRecord {
        bool valid = false;
        int64_t time = 0; // time of the segment's first sample
        uint16_t deviceStatus = 0;
        uint16_t flameMonitorStatus = 0;
        float deviceTemperature = 0.0f;
        uint16_t systemMode = 0;
        uint16_t analogGainU = 0;
        uint16_t analogGainI = 0;
        uint8_t activeRange = 0;
        std::array<uint64_t, 4> messages{};  // informations, warnings, simple errors, critical errors
        std::array<uint32_t, 4> adSums{};    // UV, IR of microcontroller 1, then of microcontroller 2
        std::array<uint16_t, 2> photodiodeTestPeriod{};
        std::array<uint32_t, 4> photodiodeTestValues{};
        std::array<ChannelCheck, CheckCount> channelChecks{};
    };

    // The status and error-bit objects of the 19 checks, in check order.
    static constexpr std::array<std::pair<uint16_t, uint16_t>, CheckCount> kCheckObjects{{
        {3626, 3645}, {3627, 3647}, {3628, 3649}, {3629, 3651}, {3630, 3653}, {3631, 3655}, {3633, 3657},
        {3632, 3659}, {3636, 3661}, {3635, 3663}, {3634, 3665}, {3637, 3667}, {3638, 3669}, {3642, 3671},
        {3644, 3673}, {3643, 3675}, {3639, 3677}, {3640, 3679}, {3641, 3681},
    }};
    // The 57 diagnosis objects in read order.
    static std::vector<uint16_t> diagnosisIds();

    // A data-set number counts segments modulo 256; a segment is 10 samples of 10 ms.
    static constexpr uint32_t kIndexWrap = 2560;
    static constexpr int64_t kSamplePeriodMs = 10;
    // A pause this long may hide a whole wrap of the data-set number (25.6 s).
    static constexpr int64_t kWrapPeriodMs = kIndexWrap * kSamplePeriodMs;

    IntensityReader(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap);

    // Where the reader reads the time; the system clock unless a test sets another.
    void setClock(std::function<Time::Point()> clock);

    // Selects the objects of the plot-variable bits (1, 2, 4, 8, 16, 256, 512). False when some
    // selected object is not known to the object table; the known ones are still read.
    bool selectValues(uint32_t mask);
    // Restarts the device's segments (2372 = 0, 2373 = 1) and the time base.
    bool start();
    // Reads one segment: ten samples (sorted by time) and, with bit 256, the diagnosis record.
    // Failure without change when the request fails or the data-set number has not moved.
    Result readValues(std::vector<Sample>& samples, DiagnosisRecord& diagnosis);
    // The first value of the intensity segment, read alone.
    std::optional<uint32_t> readCurrentIntensity();

    // Values of the last read; 0 when not selected.
    uint16_t activeRange() const;
    uint32_t flameStatus() const;
    uint32_t activeThreshold() const;
    uint32_t filterIntensityUV(int filter) const;
    uint32_t filterIntensityIR(int filter) const;

    // True when the last readValues failed only because the device had no new segment.
    bool noNewData() const { return m_noNewData; }
    // Segments that went by unread since construction.
    uint64_t lostSegments() const { return m_lostSegments; }
    // Objects of one read.
    size_t readCount() const { return m_readList.size(); }

private:
    Time::Point now() const;
    void fillDiagnosis(DiagnosisRecord& diagnosis) const;

    std::shared_ptr<Vexa::TavoService> m_service;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    std::function<Time::Point()> m_clock;
    int64_t m_baseTime = 0;
    bool m_firstRead = true;
    uint16_t m_baseIndex = 0;
    uint32_t m_lastIndex = 0;
    int64_t m_lastReadTime = 0; // clock time of the last read with a new segment
    std::optional<int64_t> m_lastSampleTime; // time of the newest sample given out, over every start()
    bool m_noNewData = false;
    uint64_t m_lostSegments = 0;

    std::shared_ptr<Vexa::NetworkObject> m_segmentType;
    std::shared_ptr<Vexa::NetworkObject> m_segmentPointer;
    std::shared_ptr<Vexa::NetworkObject> m_dataSetNumber;
    std::vector<std::shared_ptr<Vexa::NetworkObject>> m_readList;
    std::vector<std::shared_ptr<Vexa::NetworkObject>> m_intensityList;
    std::vector<std::shared_ptr<Vexa::NetworkObject>> m_blockIntensityList;
    std::vector<std::shared_ptr<Vexa::NetworkObject>> m_filterIntensityList;
    Vexa::NetworkObjectList m_diagnosisList;
    std::shared_ptr<Vexa::NetworkObject> m_activeRange;
    std::shared_ptr<Vexa::NetworkObject> m_flameStatus;
    std::shared_ptr<Vexa::NetworkObject> m_activeThreshold;
};

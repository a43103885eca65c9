/*
 * Polls a device's intensity segments and diagnosis values through a service and turns them into
 * dated samples. selectValues builds the read list from a mask of plot values and remembers which
 * objects hold intensities, filter intensities and status; start resets the first-read state and
 * writes the segment type and pointer; each readValues call then sends that read list once. The
 * data-set number, counting ten-sample segments modulo 256, gives each sample an index, and a time
 * base (a clock time paired with an index) dates it, restarted after long pauses or implausible
 * jumps and shifted at each wrap. activeRange, flameStatus, activeThreshold and the filter
 * accessors decode objects filled by the last read; readCurrentIntensity sends a read of its own.
 */
#include "shell/live/intensity_reader.h"

#include "objects/data_map.h"
#include "objects/plot_variables.h"
#include "objects/tavo_service.h"

#include <QDebug>

#include <algorithm>
#include <utility>

namespace {

constexpr uint16_t kReaderSegmentType = 2372;
constexpr uint16_t kReaderSegmentPointer = 2373;
constexpr uint16_t kReaderDataSetNumber = 2374;
constexpr uint16_t kReaderFirstIntensity = 2375;  // newest value of the intensity segment
constexpr uint16_t kReaderLastIntensity = 2393;   // oldest
constexpr uint16_t kReaderLastBlockIntensity = 2443;
constexpr uint16_t kReaderFirstFilterIntensity = 2475;
constexpr int kReaderFilterIntensities = 20;     // UV filters 1..10, then IR filters 1..10
constexpr int kReaderSegmentLength = 10;
constexpr uint16_t kReaderFlameStatus = 2052;
constexpr uint16_t kReaderActiveRange = 2056;
constexpr uint16_t kReaderActiveThreshold = 2063;
constexpr uint16_t kReaderDeviceStatus = 276;
constexpr uint16_t kReaderTemperature = 2057;
constexpr uint16_t kReaderSystemMode = 2061;
constexpr uint16_t kReaderGainU = 3700;
constexpr uint16_t kReaderGainI = 3701;
constexpr std::array<uint16_t, 4> kReaderMessages{1280, 1284, 1288, 1292};
constexpr std::array<uint16_t, 4> kReaderAdSums{3550, 3552, 3554, 3556};
constexpr std::array<uint16_t, 2> kReaderTestPeriods{3769, 3770};
constexpr std::array<uint16_t, 4> kReaderTestValues{3771, 3773, 3775, 3777};

// A pause at least this long may hide a whole wrap of the data-set number; two periods of
// margin cover the jitter of the polling.
constexpr int64_t kReaderAmbiguousPauseMs = IntensityReader::kWrapPeriodMs - 200;
constexpr int64_t kReaderSegmentPeriodMs = kReaderSegmentLength * IntensityReader::kSamplePeriodMs;
// The data-set number counts segments modulo 256.
constexpr uint16_t kReaderDataSetCount = 256;
// How far the segments may claim to have run ahead of the clock between two reads before the
// data-set number counts as gone back (a repeated or restarted count) rather than wrapped:
// far more than a slow link or a fast device clock explain, far less than a wrap.
constexpr int64_t kReaderImplausibleLeadMs = IntensityReader::kWrapPeriodMs / 2;

// Writes value low byte first (0x0102 becomes 02 01) and only into a two-byte object; any other
// size leaves it unchanged.
void readerWriteWord(const std::shared_ptr<Vexa::NetworkObject>& object, uint16_t value)
{
    if (object->size() == 2)
        object->setData({static_cast<uint8_t>(value & 0xFF), static_cast<uint8_t>(value >> 8)});
}

} // namespace

uint64_t objectValueUInt64(const Vexa::NetworkObject& object)
{
    return object.to<uint64_t>();
}

// Fixed order: status, temperature, mode and gains, then messages, AD sums, test periods and test
// values, then each check's status and info id side by side.
std::vector<uint16_t> IntensityReader::diagnosisIds()
{
    std::vector<uint16_t> ids{kReaderDeviceStatus, kReaderTemperature, kReaderSystemMode, kReaderGainU, kReaderGainI};
    ids.insert(ids.end(), kReaderMessages.begin(), kReaderMessages.end());
    ids.insert(ids.end(), kReaderAdSums.begin(), kReaderAdSums.end());
    ids.insert(ids.end(), kReaderTestPeriods.begin(), kReaderTestPeriods.end());
    ids.insert(ids.end(), kReaderTestValues.begin(), kReaderTestValues.end());
    for (const auto& [status, info] : kCheckObjects) {
        ids.push_back(status);
        ids.push_back(info);
    }
    return ids;
}

// The diagnosis list starts with one object; readValues fills a diagnosis only when it holds more
// than one, so none comes before selectValues asks for it.
IntensityReader::IntensityReader(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap)
    : m_service(std::move(service))
    , m_dataMap(std::move(dataMap))
    , m_segmentType(Vexa::NetworkObject::Create(kReaderSegmentType, m_dataMap))
    , m_segmentPointer(Vexa::NetworkObject::Create(kReaderSegmentPointer, m_dataMap))
    , m_dataSetNumber(Vexa::NetworkObject::Create(kReaderDataSetNumber, m_dataMap))
    , m_diagnosisList({Vexa::NetworkObject::Create(kReaderDeviceStatus, m_dataMap)})
{
}

void IntensityReader::setClock(std::function<Time::Point()> clock)
{
    m_clock = std::move(clock);
}

// A clock set through setClock, when non-empty, replaces Time::now().
Time::Point IntensityReader::now() const
{
    return m_clock ? m_clock() : Time::now();
}

bool IntensityReader::selectValues(uint32_t mask)
{
    using namespace Parameter::Plot;
    // Everything from an earlier selection goes first, so values no longer asked for are neither
    // read nor decoded.
    m_readList.clear();
    m_intensityList.clear();
    m_blockIntensityList.clear();
    m_filterIntensityList.clear();
    m_activeRange.reset();
    m_flameStatus.reset();
    m_activeThreshold.reset();

    // valid turns false when any wanted object is unknown, yet every known one is still read.
    bool valid = m_segmentType->isValid() && m_segmentPointer->isValid();
    // Only known objects join the read: one unknown id would fail the whole request.
    const auto add = [&](uint16_t id, std::vector<std::shared_ptr<Vexa::NetworkObject>>* list) {
        auto object = Vexa::NetworkObject::Create(id, m_dataMap);
        valid = valid && object->isValid();
        if (list != nullptr)
            list->push_back(object);
        if (object->isValid())
            m_readList.push_back(object);
        return object;
    };
    valid = valid && m_dataSetNumber->isValid();
    if (m_dataSetNumber->isValid())
        m_readList.push_back(m_dataSetNumber);

    // With k from 0 the ids run 2393, 2391, … 2375: oldest value first, so list position k matches
    // sample index n + k.
    if (mask & Intensity)
        for (int k = 0; k < kReaderSegmentLength; ++k)
            add(static_cast<uint16_t>(kReaderLastIntensity - 2 * k), &m_intensityList);
    if (mask & BlockIntensity)
        for (int k = 0; k < kReaderSegmentLength; ++k)
            add(static_cast<uint16_t>(kReaderLastBlockIntensity - 2 * k), &m_blockIntensityList);
    // Ids 2475, 2477, … 2513; the UV and IR accessors split this list at position 10.
    if (mask & AllIntensities)
        for (int k = 0; k < kReaderFilterIntensities; ++k)
            add(static_cast<uint16_t>(kReaderFirstFilterIntensity + 2 * k), &m_filterIntensityList);
    // Flame status is read for temperature too, because fillDiagnosis takes the flame monitor
    // status from it.
    if (mask & (StateFlameOnOff | DeviceTemperature))
        m_flameStatus = add(kReaderFlameStatus, nullptr);
    if (mask & IntensityThreshold)
        m_activeThreshold = add(kReaderActiveThreshold, nullptr);
    if (mask & ActiveRange)
        m_activeRange = add(kReaderActiveRange, nullptr);

    m_diagnosisList.clear();
    if (mask & DeviceTemperature) {
        m_diagnosisList = Vexa::NetworkObjectList(diagnosisIds(), m_dataMap);
        valid = valid && m_diagnosisList.isValid();
        // Without a service the default roles decide readability; objects the roles cannot read
        // are dropped before joining the read.
        const auto roles = m_service ? m_service->activeRoles() : Vexa::NetworkObject::Roles();
        m_diagnosisList.removeNonReadable(roles, m_dataMap);
        m_readList.insert(m_readList.end(), m_diagnosisList.begin(), m_diagnosisList.end());
    }
    return valid;
}

bool IntensityReader::start()
{
    // Set before the checks, so a failed start still makes the next read restart the time base.
    m_firstRead = true;
    if (!m_service || !m_segmentType->isValid() || !m_segmentPointer->isValid())
        return false;
    readerWriteWord(m_segmentType, 0);
    readerWriteWord(m_segmentPointer, 1);
    return m_service->write({m_segmentType, m_segmentPointer}).ok();
}

Result IntensityReader::readValues(std::vector<Sample>& samples, DiagnosisRecord& diagnosis)
{
    m_noNewData = false;
    if (!m_service)
        return Result::failure();
    const Result result = m_service->read(m_readList);
    if (result.ok()) {
        // A number above the count's range is taken modulo it, so that every index stays
        // inside one wrap.
        const uint32_t n = static_cast<uint32_t>(m_dataSetNumber->to<uint16_t>() % kReaderDataSetCount)
            * kReaderSegmentLength;
        // n is the index of the segment's first sample: data-set number 44 gives 440, and 300 also
        // gives 440. An unchanged n means no new segment yet, reported as a failure with
        // m_noNewData set.
        if (!m_firstRead && n == m_lastIndex) {
            m_noNewData = true;
            return Result::failure();
        }

        const int64_t nowMs = now().time_since_epoch().count();
        const int64_t sinceLastRead = nowMs - m_lastReadTime;
        // steps counts segments forward from the last index around the wrap: from 30 to 60 it is
        // 3, of which 2 were missed.
        const uint32_t steps = ((n + kIndexWrap - m_lastIndex % kIndexWrap) % kIndexWrap) / kReaderSegmentLength;
        if (m_firstRead) {
            // The first read anchors the time base: this index is dated now.
            m_baseTime = nowMs;
            m_lastIndex = n;
            m_baseIndex = static_cast<uint16_t>(n);
            m_firstRead = false;
        } else if (sinceLastRead >= kReaderAmbiguousPauseMs) {
            // The counter may have wrapped more than once: only the clock knows how much time
            // went by, so the time base starts again from it.
            const int64_t periods = (sinceLastRead + kReaderSegmentPeriodMs / 2) / kReaderSegmentPeriodMs;
            // periods rounds the pause to whole segment periods: 3.4 periods count as 3, of which
            // 2 segments are lost; the one just read is not.
            m_lostSegments += static_cast<uint64_t>(std::max<int64_t>(0, periods - 1));
            qDebug() << "IntensityReader::readValues(): no read for" << sinceLastRead
                     << "ms, the time base starts again";
            m_baseTime = nowMs;
            m_baseIndex = static_cast<uint16_t>(n);
        } else if (static_cast<int64_t>(steps) * kReaderSegmentPeriodMs - sinceLastRead > kReaderImplausibleLeadMs) {
            // Far more segments than the clock allows: the count went back (a repeated
            // segment, a restarted device) instead of wrapping; the clock dates the samples.
            qDebug() << "IntensityReader::readValues(): the data-set number went from" << m_lastIndex / 10 << "to"
                     << n / 10 << "within" << sinceLastRead << "ms, the time base starts again";
            m_baseTime = nowMs;
            m_baseIndex = static_cast<uint16_t>(n);
        } else {
            // One step is the normal case; each further step is a segment that was never read.
            if (steps > 1)
                m_lostSegments += steps - 1;
            // The index went down across a wrap: the base moves to n and its time to what the old
            // base gave index kIndexWrap + n, so times keep rising.
            if (m_lastIndex > n) {
                m_baseTime += (static_cast<int64_t>(kIndexWrap + n) - m_baseIndex) * kSamplePeriodMs;
                m_baseIndex = static_cast<uint16_t>(n);
            }
        }
        // Taken on every path, so the next pause is measured from this read.
        m_lastReadTime = nowMs;

        // Never before a sample given out already: a time base taken from the clock may lie
        // behind samples that a fast device clock dated ahead of it.
        const int64_t firstTime = m_baseTime + (static_cast<int64_t>(n) - m_baseIndex) * kSamplePeriodMs;
        // Example: last sample at 1000, first new one computed at 990: the base moves by 10 plus
        // one sample period, putting the first new sample one period after 1000.
        if (m_lastSampleTime && firstTime <= *m_lastSampleTime)
            m_baseTime += *m_lastSampleTime + kSamplePeriodMs - firstTime;

        samples.resize(kReaderSegmentLength);
        // Sample k gets index n + k, dated from the time base; intensities come from whichever
        // lists were selected.
        for (int k = 0; k < kReaderSegmentLength; ++k) {
            Sample& sample = samples[static_cast<size_t>(k)];
            sample.index = n + static_cast<uint32_t>(k);
            sample.time = m_baseTime + (static_cast<int64_t>(sample.index) - m_baseIndex) * kSamplePeriodMs;
            if (static_cast<size_t>(k) < m_intensityList.size())
                sample.intensity = m_intensityList[static_cast<size_t>(k)]->to<uint32_t>();
            if (static_cast<size_t>(k) < m_blockIntensityList.size())
                sample.blockIntensity = m_blockIntensityList[static_cast<size_t>(k)]->to<uint32_t>();
        }
        // Kept for the next call's no-new-data, wrap and lost-segment checks and for the ordering
        // clamp above.
        m_lastSampleTime = samples.back().time;
        m_lastIndex = n;

        diagnosis.valid = false;
        if (m_diagnosisList.size() > 1) {
            fillDiagnosis(diagnosis);
            diagnosis.valid = true;
            // A diagnosis is dated like the segment's first sample.
            diagnosis.time = m_baseTime + (static_cast<int64_t>(n) - m_baseIndex) * kSamplePeriodMs;
        }
    }
    // Runs on a failed read too, on what the caller passed in: samples come out in time order
    // without any whose time is 0.
    std::stable_sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.time < b.time; });
    samples.erase(std::remove_if(samples.begin(), samples.end(), [](const Sample& s) { return s.time == 0; }),
                  samples.end());
    return result;
}

void IntensityReader::fillDiagnosis(DiagnosisRecord& diagnosis) const
{
    const auto& list = m_diagnosisList;
    const auto u16 = [&](uint16_t id) { return list.get(id)->to<uint16_t>(); };
    const auto u32 = [&](uint16_t id) { return list.get(id)->to<uint32_t>(); };
    diagnosis.deviceStatus = u16(kReaderDeviceStatus);
    // Objects not selected decode as 0; only the low byte of the active range is kept.
    diagnosis.flameMonitorStatus = m_flameStatus ? m_flameStatus->to<uint16_t>() : uint16_t{0};
    diagnosis.deviceTemperature = list.get(kReaderTemperature)->to<float>();
    diagnosis.systemMode = u16(kReaderSystemMode);
    diagnosis.analogGainU = u16(kReaderGainU);
    diagnosis.analogGainI = u16(kReaderGainI);
    diagnosis.activeRange = m_activeRange ? static_cast<uint8_t>(m_activeRange->to<uint16_t>() & 0xFF) : uint8_t{0};
    for (size_t i = 0; i < kReaderMessages.size(); ++i)
        diagnosis.messages[i] = list.get(kReaderMessages[i])->to<uint64_t>();
    for (size_t i = 0; i < kReaderAdSums.size(); ++i)
        diagnosis.adSums[i] = u32(kReaderAdSums[i]);
    for (size_t i = 0; i < kReaderTestPeriods.size(); ++i)
        diagnosis.photodiodeTestPeriod[i] = u16(kReaderTestPeriods[i]);
    for (size_t i = 0; i < kReaderTestValues.size(); ++i)
        diagnosis.photodiodeTestValues[i] = u32(kReaderTestValues[i]);
    for (size_t i = 0; i < CheckCount; ++i) {
        ChannelCheck& check = diagnosis.channelChecks[i];
        check.raw = u16(kCheckObjects[i].first);
        const uint32_t high = check.raw >> 8;
        // kind follows the raw value's high byte: below 256 it is 0, 0x01xx gives 1, 0x02xx gives
        // 2, any other high byte leaves kind as it was.
        if (check.raw < 256)
            check.kind = 0;
        else if (high == 1 || high == 2)
            check.kind = high;
        check.info = u32(kCheckObjects[i].second);
    }
}

// Sends its own single-object read of the newest intensity, outside the selected read list;
// nullopt when there is no service, the id is unknown or the read fails.
std::optional<uint32_t> IntensityReader::readCurrentIntensity()
{
    const auto object = Vexa::NetworkObject::Create(kReaderFirstIntensity, m_dataMap);
    if (!m_service || !object->isValid() || !m_service->read({object}).ok())
        return std::nullopt;
    return object->to<uint32_t>();
}

// These values come from the last readValues; 0 when the object was not selected.
uint16_t IntensityReader::activeRange() const
{
    return m_activeRange ? m_activeRange->to<uint16_t>() : uint16_t{0};
}

uint32_t IntensityReader::flameStatus() const
{
    return m_flameStatus ? m_flameStatus->to<uint32_t>() : 0;
}

uint32_t IntensityReader::activeThreshold() const
{
    return m_activeThreshold ? m_activeThreshold->to<uint32_t>() : 0;
}

uint32_t IntensityReader::filterIntensityUV(int filter) const
{
    // UV filter f (0 to 9) is list position f; 0 when out of range or when filter intensities were
    // not selected.
    if (filter < 0 || filter > 9 || static_cast<size_t>(filter) >= m_filterIntensityList.size())
        return 0;
    return m_filterIntensityList[static_cast<size_t>(filter)]->to<uint32_t>();
}

uint32_t IntensityReader::filterIntensityIR(int filter) const
{
    // IR filters take positions 10 to 19.
    if (filter < 0 || filter > 9 || static_cast<size_t>(filter + 10) >= m_filterIntensityList.size())
        return 0;
    return m_filterIntensityList[static_cast<size_t>(filter + 10)]->to<uint32_t>();
}

/*
 * Builds one list of auto-learn records by driving an AutoLearn::Reader through every position in
 * a fixed order, and a second list of the positions whose transfer failed. The order is the flame
 * and backlight basis data of one range, then each slot of internal storage and then of external
 * storage, flame before backlight. read() clears both lists first, reads the operating time, wraps
 * the whole run in setBusy, and emits ready only after the last transfer.
 */
#include "setup/autolearn_worker.h"

#include "setup/autolearn_reader.h"

#include "objects/data_map.h"
#include "objects/network_object.h"
#include "objects/tavo_service.h"

#include <QDebug>

#include <iostream>

namespace {

constexpr uint16_t kOperatingTime = 2640;
constexpr uint32_t kBasisFlame = 1000;
constexpr uint32_t kBasisBacklight = 1100;
constexpr uint32_t kBacklightOffset = 100;

} // namespace

AutoLearnWorker::AutoLearnWorker(std::shared_ptr<Vexa::TavoService> tavoService,
                                 std::shared_ptr<Vexa::DataMap> dataMap, uint16_t range)
    : m_tavoService(std::move(tavoService))
    , m_dataMap(std::move(dataMap))
    , m_range(range)
{
}

std::shared_ptr<AutoLearn::Data> AutoLearnWorker::data(size_t index) const
{
    // An index past the end gives nullptr rather than throwing.
    return index < m_dataSets.size() ? m_dataSets[index] : nullptr;
}

void AutoLearnWorker::readAll() { read(true); }

void AutoLearnWorker::readAllMetaData() { read(false); }

void AutoLearnWorker::read(bool withStatistics)
{
    using AutoLearn::Backlight;
    using AutoLearn::Flame;

    setBusy(true);
    auto reader = std::make_unique<AutoLearn::Reader>(m_tavoService, m_dataMap);
    m_dataSets.clear();
    m_failed.clear();

    const auto operatingTime = Vexa::NetworkObject::Create(kOperatingTime, m_dataMap);
    // Only a successful read updates the operating time, so after a failed one operatingTime()
    // still gives the value of an earlier read, or 0.
    if (m_tavoService && operatingTime->isValid() && m_tavoService->read({operatingTime}).ok())
        m_operatingTime = operatingTime->to<uint32_t>();

    // Keeps the record of a successful transfer (and says so on standard output when a label
    // is given), or notes the position that failed.
    const auto take = [&](const Result& result, int set, uint32_t kind, uint32_t position, const char* label) {
        if (!result.ok()) {
            qDebug() << "AutoLearnWorker::read(): reading position" << position << "of storage" << kind << "failed";
            m_failed.push_back({kind, position});
            return;
        }
        m_dataSets.push_back(reader->data());
        if (label)
            std::cout << label << (reader->data()->dataSet(set).valid ? 1 : 0) << std::endl;
    };

    // Loaded once so that both basis reads and their position numbers use the same range even if
    // the GUI thread calls setRange meanwhile; with range 2 the positions are 1002 and 1102.
    const uint16_t range = m_range.load();
    take(reader->receiveBasisData(range, Flame), Flame, AutoLearn::External, kBasisFlame + range,
         withStatistics ? "basis flame " : nullptr);
    reader->resetData();
    take(reader->receiveBasisData(range, Backlight), Backlight, AutoLearn::External, kBasisBacklight + range,
         withStatistics ? "basis backlight " : nullptr);

    for (const uint32_t kind : {uint32_t{AutoLearn::Internal}, uint32_t{AutoLearn::External}}) {
        // Standard output gets lines only for internal storage, and only when statistics are read.
        const bool labelled = withStatistics && kind == AutoLearn::Internal;
        const int slotCount = AutoLearn::Reader::storageSlotCount(kind);
        for (uint32_t slot = 0; slot < static_cast<uint32_t>(slotCount); ++slot) {
            for (const int set : {int{Flame}, int{Backlight}}) {
                reader->resetData();
                // With statistics the full set is received, otherwise only its descriptive fields.
                const Result result = withStatistics ? reader->receiveDataSet(slot, set, kind)
                                                     : reader->receiveDataSetInfo(slot, set, kind);
                const char* label = nullptr;
                if (labelled)
                    label = set == Flame ? "intern flame " : "intern backlight ";
                // Backlight positions are offset by 100, so slot 3 is reported as position 3 for
                // flame and 103 for backlight.
                take(result, set, kind, set == Flame ? slot : slot + kBacklightOffset, label);
            }
        }
    }

    // ready is emitted while the worker is still busy; setBusy(false) follows after the reader is
    // destroyed.
    emit ready();
    reader.reset();
    setBusy(false);
}

void AutoLearnWorker::shutdown()
{
    // Drops this worker's references to the service and the data map before announcing the
    // shutdown.
    m_tavoService.reset();
    m_dataMap.reset();
    emit hasShutdown();
}

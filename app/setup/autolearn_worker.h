#pragma once

// Collects every auto-learn data set stored on the connected flame monitor, so that a setup
// screen can list them: the basis learn data of one range, the sets of the device's internal
// storage and those of its external storage. Lives in the shared worker thread; a handler
// posts one of the two read slots and, on `ready`, takes the records in the GUI thread.
//
// The records come in a fixed order: basis flame, basis background, internal flame and
// background of slot 0, then of slot 1, external flame and background of slots 0 to 9 (26
// when every transfer succeeded). A position that is empty on the device still gives its
// record (with an invalid set); a position whose transfer failed gives none and is listed in
// failedReads(), so that a short list is never taken for a complete one.
//
// The handler reads the records, failedReads() and operatingTime() only after `ready` and
// posts no new read before it has taken them.

#include "setup/autolearn_data.h"
#include "shell/framework/base_worker.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

namespace Vexa {
class DataMap;
class TavoService;
} // namespace Vexa

namespace AutoLearn {
class Reader;
}

class AutoLearnWorker : public BaseWorker {
    Q_OBJECT

public:
    // A position whose transfer failed.
    struct FailedRead {
        uint32_t storageKind; // AutoLearn::StorageKind of the block
        uint32_t position;    // position number in that block
        bool operator==(const FailedRead&) const = default;
    };

    static constexpr size_t RecordCount = 26;

    // range: the range whose basis learn data are read (0..3 for A..D).
    AutoLearnWorker(std::shared_ptr<Vexa::TavoService> tavoService, std::shared_ptr<Vexa::DataMap> dataMap,
                    uint16_t range = 0);

    // The range of the next read; may be set from the GUI thread before the read is posted.
    void setRange(uint16_t range) { m_range.store(range); }
    uint16_t range() const { return m_range.load(); }

    // A new reference to the record at index, empty when index >= dataCount().
    std::shared_ptr<AutoLearn::Data> data(size_t index) const;
    size_t dataCount() const { return m_dataSets.size(); }
    const std::vector<FailedRead>& failedReads() const { return m_failed; }
    // The device's operating time in seconds when the last read started.
    uint32_t operatingTime() const { return m_operatingTime; }

signals:
    void ready();

public slots:
    // Every stored set with its per-filter statistics; writes the lines "basis flame 0|1",
    // "basis backlight 0|1", "intern flame 0|1" and "intern backlight 0|1" to standard output.
    void readAll();
    // The basis learn data with statistics, the stored sets with their descriptive fields only.
    void readAllMetaData();
    void shutdown() override;

private:
    void read(bool withStatistics);

    std::vector<std::shared_ptr<AutoLearn::Data>> m_dataSets;
    std::shared_ptr<Vexa::TavoService> m_tavoService;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    std::atomic<uint16_t> m_range;
    uint32_t m_operatingTime = 0;
    std::vector<FailedRead> m_failed;
};

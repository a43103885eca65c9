#pragma once

// Keeps the secure session with the connected device in use while the user is idle: every
// 10 s, when no other request is on its way, it reads the device's active range (object 2056)
// and reports it with activeRangeChanged, also when it did not change.
//
// One of the device-interaction hub's workers: it lives in the shared worker thread, where
// every beat runs. A beat is skipped while the request service is not connected, so that a
// lost link never makes the worker thread wait for the service's retries; and the read waits
// at most kReadDeadline, so that a slow link cannot stall the other workers of the thread.

#include "shell/framework/base_worker.h"

#include "objects/device_type.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace Vexa {
class DataMap;
class TavoService;
} // namespace Vexa

class WatchDogWorker : public BaseWorker {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kBeatInterval{10'000};
    static constexpr std::chrono::milliseconds kReadDeadline{3'000};
    static constexpr uint16_t kActiveRangeObject = 2056;

    WatchDogWorker(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap);
    ~WatchDogWorker() override;

    // Id of the running keep-alive timer, -1 when none runs. Worker thread.
    int timerId() const { return m_timerId; }
    FlameMonitor::Range activeRange() const { return static_cast<FlameMonitor::Range>(m_activeRange); }

signals:
    void activeRangeChanged(FlameMonitor::Range range);

public slots:
    // (Re)starts the keep-alive timer: one timer, whatever the number of calls.
    void keepComAlive();
    void shutdown() override;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void beat();

    std::shared_ptr<Vexa::TavoService> m_service;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    int m_timerId = -1;
    uint16_t m_activeRange = 0;
};

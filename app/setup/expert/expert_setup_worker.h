#pragma once

// The device side of the expert setup: reading the safety settings of every range and the
// range-independent ones, and writing the edited ones in both sections with read-back, a fresh
// read of the whole record and the device's checksum. Lives in the shared worker thread; the
// jobs run through GenericWorker and report to the handler only through queued signals, so
// the handler's state changes only in the GUI thread.
//
// Every repetition is bounded: a failed pass waits for the connection (polled every 500 ms, at
// most ConnectionWaitLimit) and is repeated at most RetryLimit passes in all.

#include "setup/safety_parameters.h"
#include "setup/transfer_result.h"
#include "shell/framework/generic_worker.h"

#include "link/result.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class SafetyMaster;

class ExpertSetupWorker : public GenericWorker {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds ConnectionPoll{500};
    static constexpr std::chrono::milliseconds ConnectionWaitLimit{60000};
    static constexpr int RetryLimit = 5;
    static constexpr int SafetyTries = 3;

    struct Timing {
        std::function<void(std::chrono::milliseconds)> sleep;       // empty: really sleep
        std::chrono::milliseconds settlePause{1000};                // full bar after a read
    };

    ExpertSetupWorker(std::shared_ptr<SafetyMaster> master, uint64_t deviceType, Timing timing);

    // The read progress in % of a part: with N ranges each range counts 400/(4N+1) %, the
    // range-independent part 100/(4N+1) %; part N is the range-independent one.
    static float readProgress(int rangeCount, int part, float fraction);

    // Reads the ranges of the device type and the range-independent settings into settings.
    Result readSettings(SafetyParameters::All& settings, const std::function<void(int)>& progress);
    // Writes what differs between current and edited, then reads the record back; reports
    // through the signals below and ends with transferFinished. A value read back differently
    // and a device checksum other than the written one both end with ReadBackError.
    Result writeSettings(const SafetyParameters::All& current, const SafetyParameters::All& edited);

signals:
    void transferProgress(float percent);
    void readBackProgress(float percent);
    void transferCheckSums(QString written, QString readBack);
    void transferFinished(TransferResult result);

private:
    bool waitForConnection();
    void sleep(std::chrono::milliseconds duration) const;
    Result readPass(SafetyParameters::All& settings, const std::function<void(int)>& progress);
    // One read of the whole record and of the device's checksum; checksumsDiffer is set when
    // the device's checksum is not that of the record read with the edits over it (a final
    // failure).
    Result readBackPass(const SafetyParameters::All& current, const SafetyParameters::All& edited, bool& checksumsDiffer);

    std::shared_ptr<SafetyMaster> m_master;
    uint64_t m_deviceType = 0;
    Timing m_timing;
};

#pragma once

// The write phase every setup flow ends with: the changed safety parameters go to section 0
// one at a time, then after a pause to section 1, then after another pause each section-1
// parameter is read back and compared with the value written. A flow may add its own work to
// each attempt (device objects, "Save parameter") and its own steps to the progress total.
//
// An attempt that fails without the noRetry mark waits for the connection and starts again
// from the first section-0 parameter, with the progress back at 0; at most attemptLimit
// attempts in all. A read-back difference is final: it is never repeated.
//
// Synchronous: runs in the caller's worker thread and blocks it for the whole phase.

#include "link/result.h"
#include "objects/safety_parameter.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class SafetyMaster;

class SectionWrite {
public:
    static constexpr std::chrono::milliseconds SectionPause{1900};

    // Where an attempt failed.
    enum class Stage { None, WriteSection0, WriteSection1, Verify, ReadBackDiffers, CallerWork };

    struct Failure {
        Stage stage = Stage::None;
        uint16_t address = 0; // the safety parameter, for the safety stages
    };

    struct Hooks {
        std::function<void(std::chrono::milliseconds)> sleep;
        // True once the connection is back; false ends the phase with its failure.
        std::function<bool()> waitForConnection;
        // 0 at the start of every attempt, then ceil(done × 100 / total) after each step.
        std::function<void(float)> progress;
        // After progress(0) at the start of every attempt (optional).
        std::function<void()> attemptStarted;
        // Right after an attempt failed, before the wait for the connection (optional): the
        // safety master still holds the error of a failed write.
        std::function<void(const Failure&)> attemptFailed;
    };

    // The caller's work inside each attempt, after the verification; it calls step once per
    // step it counted in extraSteps. Its Result is the attempt's.
    using CallerWork = std::function<Result(const std::function<void()>& step)>;

    struct Outcome {
        Result result = Result::success();
        Failure failure;   // of the last attempt
        bool mismatch = false;
        int attempts = 0;
    };

    SectionWrite(SafetyMaster& master, std::vector<SafetyParameter> section0, std::vector<SafetyParameter> section1,
                 Hooks hooks);

    // Steps the caller adds to the progress total; with callerWork those it counts itself.
    void setExtraSteps(size_t steps) { m_extraSteps = steps; }
    void setCallerWork(CallerWork work) { m_callerWork = std::move(work); }
    void setAttemptLimit(int limit) { m_attemptLimit = limit; }
    void setSafetyTries(int tries) { m_safetyTries = tries; }

    Outcome run();

private:
    Result attempt(Failure& failure);

    SafetyMaster& m_master;
    std::vector<SafetyParameter> m_section0;
    std::vector<SafetyParameter> m_section1;
    Hooks m_hooks;
    CallerWork m_callerWork;
    size_t m_extraSteps = 0;
    int m_attemptLimit = 5;
    int m_safetyTries = 3;
};

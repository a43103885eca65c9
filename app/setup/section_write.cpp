/*
 * Runs the write phase as a loop of whole attempts. run repeats attempt until one succeeds, one is
 * marked noRetry, the attempt limit is reached or the connection does not come back. Each attempt
 * writes section 0, pauses, writes section 1, pauses, reads section 1 back and then runs the
 * caller's work, counting one progress step for each parameter handled.
 */
#include "setup/section_write.h"

#include "objects/safety_master.h"

#include <QDebug>

#include <cmath>

SectionWrite::SectionWrite(SafetyMaster& master, std::vector<SafetyParameter> section0,
                           std::vector<SafetyParameter> section1, Hooks hooks)
    : m_master(master)
    , m_section0(std::move(section0))
    , m_section1(std::move(section1))
    , m_hooks(std::move(hooks))
{
}

SectionWrite::Outcome SectionWrite::run()
{
    Outcome outcome;
    for (;;) {
        ++outcome.attempts;
        // Reset here so that the failure reported is always the last attempt's, never one left
        // over from an earlier attempt.
        outcome.failure = {};
        outcome.result = attempt(outcome.failure);
        outcome.mismatch = outcome.failure.stage == Stage::ReadBackDiffers;
        if (outcome.result.ok())
            return outcome;
        // Called before the noRetry and limit checks, so every failed attempt reaches the hook,
        // the final one included.
        if (m_hooks.attemptFailed)
            m_hooks.attemptFailed(outcome.failure);
        // Everything is written again after a reconnection; a difference read back is final.
        if (outcome.result.noRetry)
            return outcome;
        // With the default limit of 5, the fifth failure returns at once, without waiting for a
        // connection.
        if (outcome.attempts >= m_attemptLimit) {
            qDebug() << "SectionWrite::run(): gave up after" << outcome.attempts << "attempts";
            return outcome;
        }
        // A missing wait hook is treated the same as no connection.
        if (!m_hooks.waitForConnection || !m_hooks.waitForConnection()) {
            qDebug() << "SectionWrite::run(): gave up: no connection";
            return outcome;
        }
    }
}

Result SectionWrite::attempt(Failure& failure)
{
    if (m_hooks.progress)
        m_hooks.progress(0.0f);
    if (m_hooks.attemptStarted)
        m_hooks.attemptStarted();

    // Section-1 parameters count twice: once when written and once when read back. Example: 3 + 2
    // × 2 + 1 extra = 8 steps; after the first step, progress is ceil(12.5) = 13.
    const float total = static_cast<float>(m_section0.size() + 2 * m_section1.size() + m_extraSteps);
    float done = 0.0f;
    const std::function<void()> step = [&] {
        done += 1.0f;
        if (m_hooks.progress)
            m_hooks.progress(std::ceil(done * 100.0f / total));
    };
    const auto writeEach = [&](const std::vector<SafetyParameter>& list, Stage stage) {
        for (const auto& parameter : list) {
            // Each call writes one parameter, so a failure names that parameter's own address.
            if (Result r = m_master.writeWithRetry(m_safetyTries, {parameter}); !r.ok()) {
                failure = {stage, parameter.address()};
                return r;
            }
            step();
        }
        return Result::success();
    };

    if (Result r = writeEach(m_section0, Stage::WriteSection0); !r.ok())
        return r;
    m_hooks.sleep(SectionPause);
    if (Result r = writeEach(m_section1, Stage::WriteSection1); !r.ok())
        return r;
    m_hooks.sleep(SectionPause);
    for (const auto& parameter : m_section1) {
        // A parameter with only the id; the read fills it, and it is then compared with the value
        // written.
        std::vector<SafetyParameter> copy{SafetyParameter(parameter.id())};
        if (Result r = m_master.readWithRetry(m_safetyTries, copy); !r.ok()) {
            failure = {Stage::Verify, parameter.address()};
            return r;
        }
        if (copy.front() != parameter) {
            qDebug() << "SectionWrite::attempt(): read-back differs at" << parameter.address();
            failure = {Stage::ReadBackDiffers, parameter.address()};
            Result differs = Result::failure();
            differs.noRetry = true;
            return differs;
        }
        step();
    }
    if (m_callerWork) {
        if (Result r = m_callerWork(step); !r.ok()) {
            // The caller's work has no safety address, hence 0.
            failure = {Stage::CallerWork, 0};
            return r;
        }
    }
    return Result::success();
}

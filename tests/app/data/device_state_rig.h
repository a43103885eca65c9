#pragma once

// A simulated flame monitor for the device-state loop and the jobs of the data-poll worker:
// the logged-in session with its request queue on its own thread (SessionSafetyRig), the
// state, counter and log objects with scripted changes (Sim::DeviceStateObjects) and the
// safety commands of both controllers (Sim::SafetyCommands). The worker re-arms its polls
// through StateRig::timing(): a test runs each queued poll itself, on the device's manual
// clock, so that the 500 ms between polls cost no real time.

#include "live_rig.h"

#include "data/live/data_poll_worker.h"

#include "sim/device_state_objects.h"
#include "sim/safety_commands.h"
#include "sim/safety_reply_rules.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>

class StateRig {
public:
    explicit StateRig(uint32_t roles = Sim::RoleBits::Technician)
        : session(livePki(), {}, roles)
        , objects(std::make_shared<Sim::DeviceStateObjects>())
        , commands(std::make_shared<Sim::SafetyCommands>(session.rig.clock))
    {
        session.rig.transport->setLatency(std::chrono::milliseconds(0));
        session.client->setActiveRoles(UserManagement::Roles(roles));
        objects->attachTo(server());
        session.device->setAccessRule(commands->rule());
    }

    // The worker's clock and sleeps are the device's manual clock; its re-armed polls wait in
    // `queued` until the test runs them.
    DataPollWorker::Timing timing()
    {
        return {[this] { return now(); }, [this](std::chrono::milliseconds d) { session.rig.clock->advance(d); },
                [this](std::chrono::milliseconds d, std::function<void()> poll) {
                    delays.push_back(d.count());
                    queued.push_back(std::move(poll));
                }};
    }

    // Runs the oldest re-armed poll after its delay; false when none is queued.
    bool runQueuedPoll()
    {
        if (queued.empty())
            return false;
        auto poll = std::move(queued.front());
        queued.pop_front();
        session.rig.clock->advance(std::chrono::milliseconds(delays.empty() ? 0 : delays.back()));
        poll();
        return true;
    }

    Sim::ObjectServer& server() const { return *session.rig.objectServer; }
    Time::Point now() const
    {
        return std::chrono::time_point_cast<std::chrono::milliseconds>(session.rig.clock->now());
    }
    void seedSafety(uint16_t address, std::vector<uint8_t> bytes) { session.device->seed(address, bytes); }

    SessionSafetyRig session;
    std::shared_ptr<Sim::DeviceStateObjects> objects;
    std::shared_ptr<Sim::SafetyCommands> commands;
    std::deque<std::function<void()>> queued;
    std::vector<int64_t> delays;
};

// Runs the event loop until the condition holds (at most 20 s of real time).
inline bool stateRunUntil(const std::function<bool()>& done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > 20000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

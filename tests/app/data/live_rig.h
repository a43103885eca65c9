#pragma once

// A simulated flame monitor as the live-data code meets it in the program: the safety master
// and the request queue on its own thread over the logged-in secure session
// (SessionSafetyRig), with the device's live segments on the device's manual clock. The link
// costs no time of its own here, so that a test decides every millisecond that passes: the
// segments' per-read latency and the poll delays it lets go by.

#include "objects/safety_rig.h"

#include "objects/tavo_service.h"
#include "shell/values/time.h"

#include "sim/live_segments.h"

#include <chrono>
#include <cstdint>
#include <memory>

inline const TestPki::Pki& livePki()
{
    static const TestPki::Pki generated = TestPki::Pki::generate();
    return generated;
}

class LiveRig {
public:
    // The segments run on the device's manual clock unless another clock is given (a
    // benchmark gives the system clock).
    explicit LiveRig(uint32_t roles = Sim::RoleBits::Technician, std::shared_ptr<Sim::Clock> segmentClock = {})
        : session(livePki(), {}, roles)
        , segments(std::make_shared<Sim::LiveSegments>(segmentClock ? segmentClock : session.rig.clock))
    {
        session.rig.transport->setLatency(std::chrono::milliseconds(0));
        // What the session code learns from the device's role objects after the login.
        session.client->setActiveRoles(UserManagement::Roles(roles));
        segments->attachTo(server());
    }

    std::shared_ptr<Vexa::TavoService> service() const { return session.service; }
    std::shared_ptr<Vexa::DataMap> dataMap() const { return session.client->dataMap(); }
    std::shared_ptr<SafetyMaster> master() const { return session.master; }
    Sim::ObjectServer& server() const { return *session.rig.objectServer; }
    Sim::ManualClock& clock() const { return *session.rig.clock; }

    // The device clock as the program's time.
    Time::Point now() const
    {
        return std::chrono::time_point_cast<std::chrono::milliseconds>(session.rig.clock->now());
    }
    // Moves the clock forward to the given time (ms since 1970), which must not be earlier.
    void advanceTo(int64_t msSinceEpoch)
    {
        session.rig.clock->advance(std::chrono::milliseconds(msSinceEpoch - now().time_since_epoch().count()));
    }

    SessionSafetyRig session;
    std::shared_ptr<Sim::LiveSegments> segments;
};

#pragma once

// A simulated flame monitor as the auto-learn code meets it in the program: the request queue
// on its own thread over the logged-in secure session (SessionSafetyRig), with the device's
// auto-learn storage blocks and its live measurement.

#include "objects/safety_rig.h"

#include "objects/tavo_service.h"

#include "setup/autolearn_data.h"

#include "sim/autolearn_storage.h"
#include "sim/live_measurement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline const TestPki::Pki& autoLearnPki()
{
    static const TestPki::Pki generated = TestPki::Pki::generate();
    return generated;
}

class AutoLearnRig {
public:
    using Block = Sim::AutoLearnStorage::Block;

    AutoLearnRig()
        : session(autoLearnPki(), {}, Sim::RoleBits::Technician)
        , storage(std::make_shared<Sim::AutoLearnStorage>())
        , measurement(std::make_shared<Sim::LiveMeasurement>())
    {
        storage->attachTo(server());
        measurement->attachTo(server());
    }

    std::shared_ptr<Vexa::TavoService> service() const { return session.service; }
    std::shared_ptr<Vexa::DataMap> dataMap() const { return session.client->dataMap(); }
    Sim::ObjectServer& server() const { return *session.rig.objectServer; }
    uint64_t frames() const { return server().framesHandled(); }

    // The link drops and the session ends with it, as when the device is unplugged: the
    // request service stops at the first lost connection, so every request from then on fails.
    void loseConnection()
    {
        std::weak_ptr<Vexa::TavoService> weak = session.service;
        session.service->onConnectionStateChanged([weak](Vexa::TavoService::ConnectionState state) {
            if (state != Vexa::TavoService::ConnectionState::ConnectionLost)
                return;
            if (const auto service = weak.lock())
                service->stop();
        });
        session.rig.transport->setLinkUp(false);
    }

    SessionSafetyRig session;
    std::shared_ptr<Sim::AutoLearnStorage> storage;
    std::shared_ptr<Sim::LiveMeasurement> measurement;
};

namespace AutoLearnSets {

// A stored set whose value of segment index s, statistic k and filter i is
// base + 1000 s + 100 k + i, so that a value read into the wrong field shows.
inline Sim::StoredLearnSet stored(uint32_t base, uint16_t learningKind = 1)
{
    Sim::StoredLearnSet set;
    set.learningKind = learningKind;
    set.date = 2000000000u + base;
    set.duration = 300 + base;
    set.range = 1;
    set.temperature = 21.5f;
    set.setComment("stored " + std::to_string(base));
    for (size_t s = 0; s < 4; ++s)
        for (size_t k = 0; k < 3; ++k)
            for (size_t i = 0; i < 10; ++i)
                set.values[s][k][i] = static_cast<uint32_t>(base + 1000 * s + 100 * k + i);
    return set;
}

// The device's value table of a stored set, as the program's tables hold it.
inline void expectTablesOf(const AutoLearn::DataSet& set, const Sim::StoredLearnSet& stored)
{
    for (size_t i = 0; i < 10; ++i) {
        const auto& v = stored.values;
        const AutoLearn::FilterStatistics plain{v[0][0][i], v[0][1][i], v[0][2][i], v[1][0][i], v[1][1][i], v[1][2][i]};
        const AutoLearn::FilterStatistics block{v[2][0][i], v[2][1][i], v[2][2][i], v[3][0][i], v[3][1][i], v[3][2][i]};
        EXPECT_EQ(set.intensity[i], plain) << "filter index " << i;
        EXPECT_EQ(set.blockIntensity[i], block) << "filter index " << i;
    }
}

} // namespace AutoLearnSets

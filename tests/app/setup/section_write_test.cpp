// The setups' write phase against the simulated flame monitor, through the program's road:
// SectionWrite -> SafetyMaster -> SafetyGateway -> TavoService (own thread) -> secure session
// -> the simulated safety controllers. The waits for the connection are counted, not made.

#include "setup/section_write.h"

#include "settings_rig.h"

#include "objects/safety_data_map.h"
#include "sim/safety_reply_rules.h"
#include "sim/safety_wire.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace SectionWriteTest {

using Section = SafetyDataMap::Section;
namespace Wire = Sim::SafetyWire;

SafetyParameter ffdtOf(Section section, const char* text)
{
    SafetyDataMap map;
    map.setSection(section);
    map.setRange(FlameMonitor::Range::B);
    return map.fromString(SafetyParamId::FFDT, text);
}

// Writes of section 0 refused by the device, or only not confirmed (both controllers confirm
// another address); new sessions accepted or refused. A refusal, of the write or of the new
// session that follows an unconfirmed one, ends the phase in its first attempt without waiting
// for the connection: trying again can only meet the same refusal. Neither section changes.
TEST(SectionWrite, ARefusalEndsThePhaseInItsFirstAttempt)
{
    const Sim::SafetyController::AccessRule otherAddress =
        [](const Wire::Request& request, uint32_t frameAddress, const Sim::SafetyMemory&) -> std::optional<std::vector<uint8_t>> {
        if (request.type != Wire::WriteRequest)
            return std::nullopt;
        return Wire::writeReply(frameAddress, static_cast<uint16_t>(request.address + 1), request.length, request.counter);
    };
    struct Row {
        const char* name;
        bool refuseWrites;
        std::optional<uint8_t> initException;
        size_t inits;
    };
    const Row rows[] = {
        {"a refused write", true, std::nullopt, 0},
        {"a refused write, then a refused session", true, Wire::ApprovalFailed, 0},
        {"an unconfirmed write, then a refused session", false, Wire::ApprovalFailed, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        SettingsRig rig;
        ASSERT_TRUE(rig.master()->init(rig.session.id()).ok());
        const SafetyParameter section0 = ffdtOf(Section::Section0, "222");
        const SafetyParameter section1 = ffdtOf(Section::Section1, "222");
        const auto before0 = rig.device().peek(1, section0.address(), 2);
        const auto before1 = rig.device().peek(1, section1.address(), 2);
        rig.device().setAccessRule(row.refuseWrites ? Sim::SafetyReplyRules::refuseWrites(1, 5000, Wire::NoPermission)
                                                    : otherAddress);
        Sim::SafetyGatewayFaults faults;
        for (auto& block : faults.block)
            block.initException = row.initException;
        rig.device().setFaults(faults);
        const size_t inits = rig.device().requestCount(Wire::InitRequest);

        int connectionWaits = 0;
        SectionWrite::Hooks hooks;
        hooks.sleep = [](std::chrono::milliseconds) {};
        hooks.waitForConnection = [&connectionWaits] {
            ++connectionWaits;
            return true;
        };
        SectionWrite write(*rig.master(), {section0}, {section1}, hooks);
        const SectionWrite::Outcome outcome = write.run();
        rig.device().setAccessRule(nullptr);

        EXPECT_FALSE(outcome.result.ok());
        EXPECT_TRUE(outcome.result.noRetry);
        EXPECT_EQ(outcome.attempts, 1);
        EXPECT_EQ(connectionWaits, 0);
        EXPECT_EQ(outcome.failure.stage, SectionWrite::Stage::WriteSection0);
        EXPECT_EQ(outcome.failure.address, section0.address());
        EXPECT_EQ(rig.device().requestCount(Wire::InitRequest) - inits, row.inits);
        EXPECT_EQ(rig.device().peek(1, section0.address(), 2), before0);
        EXPECT_EQ(rig.device().peek(1, section1.address(), 2), before1);
    }
}

} // namespace SectionWriteTest

// The device-settings editor: which output configuration a current output gets, what the
// setters store, and what they refuse.

#include "session/hub/device_settings_editor.h"

#include <gtest/gtest.h>

#include <cmath>

#include <array>
#include <functional>
#include <cstdint>
#include <limits>

namespace DeviceSettingsEditorTest {

// Tests for DeviceSettingsEditor, each loading a record with adoptLoaded and then calling setters.
// The helper builds records in which each output names its configuration (0 for none) and every
// configuration carries a 5..55 scale, so a reset to 0..100 shows. Each test then checks
// editedSettings against deviceSettings. deviceSettings follows only adoptLoaded or commitSaved.
// Refused calls must return false and leave the edited record exactly as loaded.
constexpr int kEvaluated = 4617;   // 0x1209
constexpr int kUnevaluated = 4616; // any other code keeps the scale

// A device record whose two current outputs use the given configurations and whose
// configurations carry a scale that differs from 0..100.
SafetyParameters::All recordWith(uint16_t output0, uint16_t output1)
{
    SafetyParameters::All record;
    record.currentOutputChannel = {output0, output1};
    for (auto& range : record.outputRange)
        range = {5.0f, 55.0f};
    return record;
}

TEST(DeviceSettingsEditorTest, OutputVariableAllocatesAConfigurationAndFixesTheEvaluatedScale)
{
    // selectors is the output-to-configuration assignment expected after the call, and range is
    // what the chosen configuration's scale must become.
    struct Case {
        const char* name;
        uint16_t output0;
        uint16_t output1;
        int outputIndex;
        int typeCode;
        std::array<uint16_t, 2> selectors; // afterwards
        size_t configuration;              // 1..4, the one that takes the code
        SafetyParameters::OutputRange range;
    };
    const SafetyParameters::OutputRange kept{5.0f, 55.0f};
    const SafetyParameters::OutputRange fixed{0.0f, 100.0f};
    // In these cases an output keeps a configuration it already has (even 4). One without takes
    // index+1, or the other of 1 and 2 if its partner holds that. For example, {2, 0} with output
    // 1 yields {2, 1}, because configuration 2 is taken.
    const Case cases[] = {
        {"output 0 on configuration 1, evaluated", 1, 2, 0, kEvaluated, {1, 2}, 1, fixed},
        {"output 0 on configuration 1, unevaluated", 1, 2, 0, kUnevaluated, {1, 2}, 1, kept},
        {"output 1 on configuration 2, evaluated", 1, 2, 1, kEvaluated, {1, 2}, 2, fixed},
        {"output 1 without one, output 0 on 2", 2, 0, 1, kUnevaluated, {2, 1}, 1, kept},
        {"output 1 without one, output 0 on 1", 1, 0, 1, kEvaluated, {1, 2}, 2, fixed},
        {"output 1 without one, output 0 without", 0, 0, 1, kUnevaluated, {0, 2}, 2, kept},
        {"output 0 without one, output 1 on 1", 0, 1, 0, kEvaluated, {2, 1}, 2, fixed},
        {"output 0 without one, output 1 on 2", 0, 2, 0, kUnevaluated, {1, 2}, 1, kept},
        {"output 0 without one, output 1 without", 0, 0, 0, kEvaluated, {1, 0}, 1, fixed},
        {"output 1 on configuration 4", 1, 4, 1, kEvaluated, {1, 4}, 4, fixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DeviceSettingsEditor editor;
        editor.adoptLoaded(recordWith(c.output0, c.output1));
        // ASSERT stops the whole test, so a refusal here also skips the remaining cases.
        ASSERT_TRUE(editor.setOutputVariable(c.outputIndex, c.typeCode));
        const SafetyParameters::All& edited = editor.editedSettings();
        EXPECT_EQ(edited.currentOutputChannel[0], c.selectors[0]);
        EXPECT_EQ(edited.currentOutputChannel[1], c.selectors[1]);
        for (size_t slot = 0; slot < SafetyParameters::VariableOutputCount; ++slot) {
            // Configurations are numbered from 1 and slots from 0, so configuration 1 is slot 0.
            const bool target = slot + 1 == c.configuration;
            const SafetyParameters::All untouched = recordWith(c.output0, c.output1);
            // Slots other than the target must still hold the loaded type codes.
            EXPECT_EQ(edited.outputVariable[slot], target ? c.typeCode : untouched.outputVariable[slot]) << slot;
            const SafetyParameters::OutputRange expected = target ? c.range : kept;
            EXPECT_EQ(edited.outputRange[slot].min, expected.min) << slot;
            EXPECT_EQ(edited.outputRange[slot].max, expected.max) << slot;
        }
        // The device's own record follows only a load or a confirmed save.
        EXPECT_EQ(editor.deviceSettings(), recordWith(c.output0, c.output1));
    }
}

TEST(DeviceSettingsEditorTest, SignalRangeGoesToTheOutputsConfiguration)
{
    DeviceSettingsEditor editor;
    editor.adoptLoaded(recordWith(0, 1));
    // Output 0 has no configuration and output 1 holds 1, so output 0 is given configuration 2,
    // which is slot 1.
    ASSERT_TRUE(editor.setSignalRange(0, -3, 250));
    EXPECT_EQ(editor.editedSettings().currentOutputChannel[0], 2);
    EXPECT_EQ(editor.editedSettings().outputRange[1].min, -3.0f);
    EXPECT_EQ(editor.editedSettings().outputRange[1].max, 250.0f);
    // Configuration 1 belongs to output 1 and keeps its 55.
    EXPECT_EQ(editor.editedSettings().outputRange[0].max, 55.0f);
    // The largest range end lies beyond an int; it arrives whole, as the device's float.
    ASSERT_TRUE(editor.setSignalRange(0, 0, 4294967293.0));
    // The expectation goes through the same float conversion, so the check does not rely on how
    // 4294967293 rounds.
    EXPECT_EQ(editor.editedSettings().outputRange[1].max, static_cast<float>(4294967293u));
}

TEST(DeviceSettingsEditorTest, RefusedValuesChangeNothing)
{
    const auto refuse = [](const char* name, const std::function<bool(DeviceSettingsEditor&)>& set) {
        SCOPED_TRACE(name);
        DeviceSettingsEditor editor;
        editor.adoptLoaded(recordWith(0, 0));
        EXPECT_FALSE(set(editor));
        EXPECT_EQ(editor.editedSettings(), recordWith(0, 0));
        // A refused setter must not allocate a configuration before it fails, so both selectors
        // stay 0.
        EXPECT_EQ(editor.editedSettings().currentOutputChannel, (std::array<uint16_t, 2>{0, 0}));
    };
    refuse("error current of output 2", [](DeviceSettingsEditor& e) { return e.setErrorCurrent(2, 7); });
    refuse("error current of output -1", [](DeviceSettingsEditor& e) { return e.setErrorCurrent(-1, 7); });
    refuse("error current enabled of output 2", [](DeviceSettingsEditor& e) { return e.setErrorCurrentEnabled(2, true); });
    // Range ends must be whole numbers between just below -2147483649 and just below 4294967296.
    // NaN fails every comparison and must still be refused.
    refuse("signal range end NaN", [](DeviceSettingsEditor& e) { return e.setSignalRange(0, 0, std::nan("")); });
    refuse("signal range end beyond 32 bits", [](DeviceSettingsEditor& e) { return e.setSignalRange(0, 0, 4294967296.0); });
    refuse("signal range start below 32 bits", [](DeviceSettingsEditor& e) { return e.setSignalRange(0, -2147483649.0, 10); });
    refuse("signal range start with a fraction", [](DeviceSettingsEditor& e) { return e.setSignalRange(0, 0.5, 10); });
    refuse("variable of output 2", [](DeviceSettingsEditor& e) { return e.setOutputVariable(2, kEvaluated); });
    refuse("signal range of output 2", [](DeviceSettingsEditor& e) { return e.setSignalRange(2, 0, 10); });
    // Cut to 16 bits this would equal kEvaluated, so only an explicit range check refuses it.
    refuse("type code past 16 bits", [](DeviceSettingsEditor& e) { return e.setOutputVariable(0, 0x10000 + kEvaluated); });
    refuse("negative type code", [](DeviceSettingsEditor& e) { return e.setOutputVariable(0, -1); });
    // 65567 would become address 31 when cut to 16 bits.
    refuse("address past 16 bits", [](DeviceSettingsEditor& e) { return e.setModbusAddress(65567); });
    refuse("negative address", [](DeviceSettingsEditor& e) { return e.setModbusAddress(-1); });
    refuse("com settings past 16 bits", [](DeviceSettingsEditor& e) { return e.setModbusComSettings(70000); });
    // 65536 is one past the largest 16-bit value and would become 0 if cut.
    refuse("termination past 16 bits", [](DeviceSettingsEditor& e) { return e.setModbusTermination(65536); });
    // The current range accepts 1 but not a negative value.
    refuse("current range below 0", [](DeviceSettingsEditor& e) { return e.setCurrentRange(-2); });
}

TEST(DeviceSettingsEditorTest, AcceptedValuesReachTheEditedRecordOnly)
{
    DeviceSettingsEditor editor;
    const SafetyParameters::All loaded = recordWith(1, 2);
    editor.adoptLoaded(loaded);
    // 65535 is the largest 16-bit address and must pass, marking the upper edge of the refusals
    // above.
    EXPECT_TRUE(editor.setModbusAddress(65535));
    EXPECT_TRUE(editor.setModbusComSettings(4));
    EXPECT_TRUE(editor.setModbusTermination(0));
    EXPECT_TRUE(editor.setCurrentRange(1));
    EXPECT_TRUE(editor.setErrorCurrent(1, 21));
    EXPECT_TRUE(editor.setErrorCurrentEnabled(0, true));
    EXPECT_TRUE(editor.setErrorCurrentEnabled(1, false));
    const SafetyParameters::All& edited = editor.editedSettings();
    EXPECT_EQ(edited.modbusAddress, 65535);
    EXPECT_EQ(edited.modbusComSettings, 4);
    EXPECT_EQ(edited.modbusTermination, 0);
    EXPECT_EQ(edited.currentRange, 1);
    EXPECT_EQ(edited.outputErrorCurrent[1], 21.0f);
    // Enabling output 0's error current stores 3 in its setup word, and disabling output 1 stores
    // 0.
    EXPECT_EQ(edited.failureInfoSetup[0], 3);
    EXPECT_EQ(edited.failureInfoSetup[1], 0);
    // Accepted edits stay in the edited record until the device confirms a save.
    EXPECT_EQ(editor.deviceSettings(), loaded);
    editor.commitSaved();
    // commitSaved makes the device's record equal to the edited one.
    EXPECT_EQ(editor.deviceSettings(), editor.editedSettings());
}

} // namespace DeviceSettingsEditorTest

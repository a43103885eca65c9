// The hub's live device state: message lists, device health, the repair flag, the count-down
// and time texts, capability properties and the per-range safety settings, with the notify
// signals each update asks for, over the program's compiled English and German tables.

#include "session/hub/live_device_state.h"

#include "data/live/data_poll_worker.h"
#include "session/connected_device_info.h"
#include "shell/text/device_message_text.h"

#include "app/shell/model_test_support.h"
#include "support/qt_print.h"

#include "link/string_from.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace live_device_state_test {

// Four ranges, Bluetooth, auto-learn and thresholds; the other has two ranges and none of them.
constexpr uint64_t kFourRangeType = 0x0011723061116000ull;
constexpr uint64_t kTwoRangeType = 0x0011723051002100ull;

// The record drives the capability properties, name, safety tag and, through setupProgress, the
// start tab; a tag of 4'000'000'000 lies past the int range and must still print as its unsigned
// digits.
LiveDeviceState stateOfType(uint64_t deviceType, uint16_t setupProgress = 0)
{
    ConnectedDeviceInfo record;
    record.deviceType = deviceType;
    record.deviceName = "FM 6";
    record.safetyTag = 4'000'000'000u;
    record.setupProgress = setupProgress;
    LiveDeviceState state;
    state.setDeviceRecord(record);
    return state;
}

// forEach visits the flags in the hub's fixed emission order, so comparing vectors checks both
// which signals are asked for and their order.
std::vector<LiveChange> emissionOrder(LiveChanges changes)
{
    std::vector<LiveChange> order;
    changes.forEach([&order](LiveChange change) { order.push_back(change); });
    return order;
}

// Each safetySettings key holds a list with one slot per range; an absent key yields an empty
// list.
QVariantList entries(const LiveDeviceState& state, const char* key)
{
    return state.safetySettings().value(QLatin1String(key)).toList();
}

TEST(LiveDeviceStateTest, StartsWithTheDocumentedDefaults)
{
    const LiveDeviceState state;
    // Before any device state the mode number is 11 and reads "Unknown"; the repair-flag test also
    // treats 11 as the not-yet-known mode.
    EXPECT_EQ(state.operationModeNumber(), 11);
    EXPECT_EQ(state.operationMode(), QStringLiteral("Unknown"));
    EXPECT_EQ(state.remainingSingleChannelTime(), std::nullopt);
    EXPECT_TRUE(state.singleChannelCountDown().isEmpty());
    EXPECT_TRUE(state.messagesCriticalError().isEmpty());
    EXPECT_TRUE(state.messagesInformation().isEmpty());
    EXPECT_EQ(state.deviceHealth(), 0);
    EXPECT_TRUE(state.internalComIsActive());
    EXPECT_EQ(state.activeRange(), 0);
    EXPECT_FALSE(state.needsDeviceRepairConfirmation());
    EXPECT_EQ(state.startAtStateTab(), 0);

    const QVariantMap settings = state.safetySettings();
    // QVariantMap keeps its keys sorted, hence the alphabetical expected list.
    EXPECT_EQ(settings.keys(), (QStringList{"ffdts", "intensityThresholds", "irFilters", "isLoaded", "uiWeights",
                                            "uvFilters"}));
    EXPECT_EQ(entries(state, "isLoaded"), (QVariantList{false, false, false, false}));
    for (const char* key : {"ffdts", "uiWeights", "uvFilters", "irFilters", "intensityThresholds"})
        EXPECT_EQ(entries(state, key), (QVariantList{"???", "???", "???", "???"})) << key;
}

// Before the device reported a value, and for one the session may not read, the value is
// unknown: a 0 would read as a measurement.
TEST(LiveDeviceStateTest, UnreportedValuesAreUnknownNotZero)
{
    TranslationScope english("en_US");
    // ASSERT_TRUE ends the test at once if the table did not load, so the text checks never run
    // against a missing table.
    ASSERT_TRUE(english.loaded());
    LiveDeviceState state;
    EXPECT_FALSE(state.flameStateKnown());
    EXPECT_FALSE(state.relaisSwitchCyclesKnown());
    EXPECT_FALSE(state.messagesKnown());
    EXPECT_FALSE(state.currentIntensityKnown());
    EXPECT_TRUE(std::isnan(state.deviceTemperature()));
    EXPECT_TRUE(std::isnan(state.deviceTemperatureMax()));
    for (const QString& text : {state.operatingTime(), state.operatingTimeSec(), state.utcTime(),
                                state.timeSinceReset(), state.timeFlameOn(), state.timeFlameOff()})
        EXPECT_TRUE(text.isEmpty()) << text.toStdString();

    // Reported zeros are values.
    state.deviceStateHasChanged(0, 0, 2);
    // The arguments are operating seconds, UTC seconds, reset time, flame-on and flame-off time,
    // as the operating-time test shows; a UTC of 0 reads as the epoch.
    state.newOperatingTime(0, 0, 0, 0, 0);
    state.newRelaisSwitchCycles(0);
    state.newMessages(0, 0, 0, 0);
    state.newIntensity(0);
    EXPECT_TRUE(state.flameStateKnown());
    EXPECT_TRUE(state.relaisSwitchCyclesKnown());
    EXPECT_TRUE(state.messagesKnown());
    EXPECT_TRUE(state.currentIntensityKnown());
    EXPECT_EQ(state.operatingTime(), QStringLiteral("0h 0m"));
    EXPECT_EQ(state.timeFlameOn(), QStringLiteral("0h 0m"));
    EXPECT_EQ(state.utcTime(), QStringLiteral("1970-01-01 00:00:00"));

    // An operator reads the current temperature, not the recorded ones.
    constexpr float unreadable = std::numeric_limits<float>::quiet_NaN();
    // Only the current temperature is readable here, so the recorded maximum stays NaN instead of
    // turning into 0.
    state.newDeviceTemperatures(25.5f, unreadable, unreadable);
    EXPECT_EQ(state.deviceTemperature(), 25.5f);
    EXPECT_TRUE(std::isnan(state.deviceTemperatureMax()));
}

TEST(LiveDeviceStateTest, MessageListsNameEachBitWithItsNumber)
{
    TranslationScope english("en_US");
    ASSERT_TRUE(english.loaded());
    struct Case {
        uint64_t info, warnings, simpleErrors, criticalErrors;
        QStringList information, warning, simpleError, criticalError;
    };
    const QString none = QStringLiteral("None");
    // Builds the expected text from the message name for the bit mask plus the message number in
    // brackets.
    const auto warningText = [](int bit, int number) {
        return DeviceMessageText::warningName(uint64_t{1} << bit) + QStringLiteral(" [%1]").arg(number);
    };
    // The numbers show that information bit b is number b, warning bit b is 64+b, simple-error bit
    // b is 128+b and critical bit b is 192+b: warning bit 5 gives 69 and simple-error bit 2 gives
    // 130. The name lookups take the mask, not the bit index: bit 3 is looked up as 8.
    const std::vector<Case> cases{
        {0, 0, 0, 1, {none}, {none}, {none}, {QStringLiteral("Microcontroller peripheral fault [192]")}},
        {0, 1u << 5, 0, 0, {none}, {warningText(5, 69)}, {none}, {none}},
        {1u << 3, 0, 0, 0, {DeviceMessageText::informationName(8) + QStringLiteral(" [3]")}, {none}, {none}, {none}},
        {0, 0, 1u << 2, 0, {none}, {none}, {DeviceMessageText::simpleErrorName(4) + QStringLiteral(" [130]")}, {none}},
        // Several bits in ascending order; the top bit of a word is the level's last number.
        {0, (uint64_t{1} << 63) | (uint64_t{1} << 18) | 1, 0, uint64_t{1} << 63, {none},
         {warningText(0, 64), warningText(18, 82), warningText(63, 127)}, {none},
         {DeviceMessageText::criticalErrorName(uint64_t{1} << 63) + QStringLiteral(" [255]")}},
        {0, 0, 0, 0, {none}, {none}, {none}, {none}},
    };
    for (const Case& c : cases) {
        LiveDeviceState state;
        const LiveChanges changes = state.newMessages(c.info, c.warnings, c.simpleErrors, c.criticalErrors);
        // Every newMessages call asks for DeviceHealth and then Messages, even when all four words
        // are 0.
        EXPECT_EQ(emissionOrder(changes), (std::vector{LiveChange::DeviceHealth, LiveChange::Messages}));
        EXPECT_EQ(state.messagesInformation(), c.information);
        EXPECT_EQ(state.messagesWarning(), c.warning);
        EXPECT_EQ(state.messagesSimpleError(), c.simpleError);
        EXPECT_EQ(state.messagesCriticalError(), c.criticalError);
        // The raw warning word is kept alongside the texts.
        EXPECT_EQ(state.warningWord(), c.warnings);
    }
}

TEST(LiveDeviceStateTest, NoMessageReadsNoneInEachLanguage)
{
    // Each language loads its own table in scope; an empty level reads "None" in English and
    // "Keine" in German.
    for (const auto& [language, none] : {std::pair{"en_US", "None"}, std::pair{"de_DE", "Keine"}}) {
        TranslationScope table(language);
        ASSERT_TRUE(table.loaded());
        LiveDeviceState state;
        state.newMessages(0, 0, 0, 0);
        const QStringList expected{QString::fromUtf8(none)};
        EXPECT_EQ(state.messagesCriticalError(), expected) << language;
        EXPECT_EQ(state.messagesSimpleError(), expected) << language;
        EXPECT_EQ(state.messagesWarning(), expected) << language;
        EXPECT_EQ(state.messagesInformation(), expected) << language;
    }
}

TEST(LiveDeviceStateTest, HealthAndInternalComeFromTheWarningWord)
{
    struct Case {
        uint64_t warnings;
        int health;
        bool internalCom;
    };
    const Case cases[] = {
        {0, 0, true},
        {0x200000000ull | 0x40000ull, 2, true},   // limit reached wins over temperature high
        {0x200000000000ull, 2, true},             // temperature too high for too long
        {0x200000000ull | 0x1000000000000ull, 2, false},
        {0x40000ull, 1, true},                    // temperature high
        {0x100000000ull, 1, true},                // switch-cycle limit nearly reached
        {0x1000000000000ull, 1, false},           // internal communication error
        {0x400000000000ull | 0x1ull, 0, true},    // history error and others do not count
    };
    for (const Case& c : cases) {
        LiveDeviceState state;
        state.newMessages(0, c.warnings, 0, 0);
        // Health takes the worst level any counted bit asks for, while internalComIsActive depends
        // on the internal-communication bit alone and can turn false at any health level.
        EXPECT_EQ(state.deviceHealth(), c.health) << std::hex << c.warnings;
        EXPECT_EQ(state.internalComIsActive(), c.internalCom) << std::hex << c.warnings;
    }
}

TEST(LiveDeviceStateTest, EachUpdateAsksForItsSignalsInOrder)
{
    LiveDeviceState state;
    // A temperature update asks for DeviceHealth as well as its own signal, and so does a
    // switch-cycle update.
    EXPECT_EQ(emissionOrder(state.newDeviceTemperatures(41.5f, -3.0f, 70.25f)),
              (std::vector{LiveChange::DeviceTemperature, LiveChange::DeviceHealth}));
    EXPECT_EQ(state.deviceTemperature(), 41.5f);
    EXPECT_EQ(state.deviceTemperatureMin(), -3.0f);
    EXPECT_EQ(state.deviceTemperatureMax(), 70.25f);
    // 4'000'000'000 lies past the int range; the count comes back unchanged as unsigned.
    EXPECT_EQ(emissionOrder(state.newRelaisSwitchCycles(4'000'000'000u)),
              (std::vector{LiveChange::RelaisSwitchCycles, LiveChange::DeviceHealth}));
    EXPECT_EQ(state.relaisSwitchCycles(), 4'000'000'000u);
    EXPECT_EQ(state.deviceStateHasChanged(8, 1, 2), LiveChanges(LiveChange::DeviceState));
    // A change of the remaining single-channel time is reported as an OperatingTime change, not as
    // a signal of its own.
    EXPECT_EQ(state.remainingSingleChannelTimeHasChanged(true, 5), LiveChanges(LiveChange::OperatingTime));
    EXPECT_EQ(state.newOperatingTime(1, 2, 0, 0, 0), LiveChanges(LiveChange::OperatingTime));
    EXPECT_EQ(state.newIntensity(1234), LiveChanges(LiveChange::CurrentIntensity));
    EXPECT_EQ(state.currentIntensity(), 1234u);
    // Every change at once comes out in the order the hub emits.
    const LiveChanges all = LiveChange::SafetySettings | LiveChange::DeviceState | LiveChange::Messages |
                            LiveChange::NeedsDeviceRepairConfirmation | LiveChange::DeviceHealth;
    // The set is built in a different order from the expected output, so forEach's order does not
    // depend on how the flags were combined.
    EXPECT_EQ(emissionOrder(all), (std::vector{LiveChange::DeviceState, LiveChange::DeviceHealth,
                                               LiveChange::Messages, LiveChange::NeedsDeviceRepairConfirmation,
                                               LiveChange::SafetySettings}));
}

TEST(LiveDeviceStateTest, RepairFlagChangesOnlyWhenItsValueDoes)
{
    constexpr uint64_t historyError = LiveDeviceState::kWarningErrorInDeviceHistory;
    struct Step {
        int operatingMode;
        uint64_t warnings;
        bool flag;
        bool reported;
    };
    // Across the steps, the flag is set only in mode 2 with the history bit present; it is
    // reported only when its value flips, so repeating the word or adding other bits reports
    // nothing.
    const Step steps[] = {
        {11, historyError, false, false}, // mode not known yet
        {2, historyError, true, true},
        {2, historyError, true, false},   // the same word again
        {2, historyError | 1, true, false},
        {5, historyError, false, true},   // single channel: no repair asked for
        {2, 0, false, false},
        {2, historyError, true, true},
        {2, 0, false, true},
    };
    // One state runs through all steps, so each report depends on the flag the step before left
    // behind.
    LiveDeviceState state;
    for (const Step& step : steps) {
        // The mode is set first, and the change is read from newMessages's result, so it is
        // newMessages that applies the new mode to the flag.
        state.deviceStateHasChanged(0, 0, step.operatingMode);
        const LiveChanges changes = state.newMessages(0, step.warnings, 0, 0);
        EXPECT_EQ(state.needsDeviceRepairConfirmation(), step.flag) << step.operatingMode;
        EXPECT_EQ(changes.has(LiveChange::NeedsDeviceRepairConfirmation), step.reported) << step.operatingMode;
    }
    // The last step left the flag false, so setting it true reports once and setting it true again
    // reports nothing.
    EXPECT_TRUE(state.setNeedsDeviceRepairConfirmation(true).has(LiveChange::NeedsDeviceRepairConfirmation));
    EXPECT_TRUE(state.setNeedsDeviceRepairConfirmation(true).isEmpty());
}

TEST(LiveDeviceStateTest, SingleChannelCountDown)
{
    struct Case {
        std::optional<uint32_t> seconds;
        const char* text;
    };
    // Hours do not wrap at 24 and grow past two digits: 3725 s is 1 h 2 m 5 s, and the uint32
    // maximum 4294967295 s is 1193046 h 28 m 15 s.
    const Case cases[] = {
        {3725, "01:02:05"},   {360000, "100:00:00"},           {0, "00:00:00"},
        {59, "00:00:59"},     {std::numeric_limits<uint32_t>::max(), "1193046:28:15"},
        {std::nullopt, ""},
    };
    // One state is reused, so the final nullopt case also shows that a missing value clears an
    // earlier countdown.
    LiveDeviceState state;
    for (const Case& c : cases) {
        // value_or(77) passes nonzero seconds together with a false flag, so the empty text and
        // nullopt show those seconds are ignored.
        state.remainingSingleChannelTimeHasChanged(c.seconds.has_value(), c.seconds.value_or(77));
        EXPECT_EQ(state.singleChannelCountDown(), QString::fromUtf8(c.text)) << c.text;
        EXPECT_EQ(state.remainingSingleChannelTime(), c.seconds);
    }
}

// Runs the body with the process's local time zone set to one far from UTC.
class LocalZone {
public:
    explicit LocalZone(const char* zone)
    {
        // The getenv result is copied into a string before setenv runs, because setenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv("TZ"))
            m_old = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // Restores the previous TZ, or unsets it if there was none, then calls tzset again so later
    // time conversions use the restored zone.
    ~LocalZone()
    {
        if (m_old)
            ::setenv("TZ", m_old->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    LocalZone(const LocalZone&) = delete;
    LocalZone& operator=(const LocalZone&) = delete;

private:
    // Stays nullopt when TZ was unset, so the destructor removes TZ instead of setting it to an
    // empty value.
    std::optional<std::string> m_old;
};

TEST(LiveDeviceStateTest, UtcTimeIsShownInUtcAlsoPast2038)
{
    // Tokyo is nine hours off UTC, so a time formatted in local time would not match any expected
    // text.
    const LocalZone tokyo("Asia/Tokyo");
    struct Case {
        int workerUtc; // as the worker's signal carries it
        const char* text;
    };
    // The worker's int is cast to uint32: INT_MIN becomes 2147483648 s, 2038-01-19 03:14:08, and
    // -1 becomes 4294967295 s, 2106-02-07 06:28:15; read as signed, both would fall before 1970.
    const Case cases[] = {
        {0, "1970-01-01 00:00:00"},
        {1'700'000'000, "2023-11-14 22:13:20"},
        {std::numeric_limits<int>::min(), "2038-01-19 03:14:08"},
        {-1, "2106-02-07 06:28:15"},
    };
    LiveDeviceState state;
    for (const Case& c : cases) {
        state.newOperatingTime(0, static_cast<uint32_t>(c.workerUtc), 0, 0, 0);
        EXPECT_EQ(state.utcTime(), QString::fromUtf8(c.text)) << c.workerUtc;
    }
}

TEST(LiveDeviceStateTest, OperatingTimeTexts)
{
    TranslationScope english("en_US");
    ASSERT_TRUE(english.loaded());
    // Expected durations come from the same String::From::OperatingTime formatter the state is
    // checked against.
    const auto duration = [](uint32_t seconds) {
        return QString::fromStdString(String::From::OperatingTime(seconds));
    };
    LiveDeviceState state;
    // 90061 s is 86400 + 3600 + 60 + 1, shown as "1d 1h 1m" with the last second left for
    // operatingTimeSec; time since reset is 90061 − 90000 = 61.
    state.newOperatingTime(90'061, 0, 90'000, 3'600, 7'200);
    EXPECT_EQ(state.operatingTime(), duration(90'061));
    EXPECT_EQ(state.operatingTime(), QStringLiteral("1d 1h 1m"));
    EXPECT_EQ(state.operatingTimeSec(), QStringLiteral("1 second"));
    EXPECT_EQ(state.timeSinceReset(), duration(61));
    EXPECT_EQ(state.timeFlameOn(), duration(3'600));
    EXPECT_EQ(state.timeFlameOff(), duration(7'200));

    // A reset time after the operating time wraps as an unsigned difference.
    state.newOperatingTime(125, 0, 200, 0, 0);
    // 125 s leaves 5 seconds past the full minutes, as 90061 left 1.
    EXPECT_EQ(state.operatingTimeSec(), QStringLiteral("5 seconds"));
    // 125 − 200 wraps to 4294967221 instead of failing or clamping to 0.
    EXPECT_EQ(state.timeSinceReset(), duration(static_cast<uint32_t>(125u - 200u)));
}

TEST(LiveDeviceStateTest, DeviceStateFlagsAndStartTab)
{
    struct Case {
        int deviceState;
        int flameState;
        uint16_t setupProgress;
        bool flameOn, error, warning, information;
        int startAtStateTab;
    };
    // State word 1 means information, 2 means warning, and 4 or 8 mean error; a nonzero flame
    // state means flame on. The start tab becomes 1 for any such flag or for setup progress 1 or
    // 2.
    const Case cases[] = {
        {0, 0, 0, false, false, false, false, 0},
        {0, 1, 4, true, false, false, false, 0}, // an administrator alone does not
        {1, 0, 0, false, false, false, true, 1},
        {2, 3, 0, true, false, true, false, 1},
        {4, 0, 0, false, true, false, false, 1},
        {8, 0, 0, false, true, false, false, 1},
        {0, 0, 1, false, false, false, false, 1},
        {0, 0, 2, false, false, false, false, 1},
    };
    for (const Case& c : cases) {
        LiveDeviceState state = stateOfType(kFourRangeType, c.setupProgress);
        // Mode 2 is passed each time, which is why every case reads "Normal".
        state.deviceStateHasChanged(c.deviceState, c.flameState, 2);
        EXPECT_EQ(state.isFlameOn(), c.flameOn) << c.deviceState;
        EXPECT_EQ(state.hasError(), c.error) << c.deviceState;
        EXPECT_EQ(state.hasWarning(), c.warning) << c.deviceState;
        EXPECT_EQ(state.hasInformation(), c.information) << c.deviceState;
        EXPECT_EQ(state.startAtStateTab(), c.startAtStateTab) << c.deviceState << " " << c.setupProgress;
        EXPECT_EQ(state.operationMode(), QStringLiteral("Normal"));
        EXPECT_EQ(state.operationModeNumber(), 2);
    }

    LiveDeviceState connecting;
    // The two true arguments set bits 2 and 8 of the state word; repeating the same presence
    // reports no change.
    EXPECT_EQ(connecting.setMessagePresence(false, true, false, true), LiveChanges(LiveChange::DeviceState));
    EXPECT_EQ(connecting.deviceStateWord(), 2u | 8u);
    EXPECT_TRUE(connecting.setMessagePresence(false, true, false, true).isEmpty());
}

TEST(LiveDeviceStateTest, CapabilitiesFollowTheRecordsDeviceType)
{
    const LiveDeviceState four = stateOfType(kFourRangeType);
    const LiveDeviceState two = stateOfType(kTwoRangeType);
    // Each property is compared with a DeviceType built from the same constant, so the loop
    // follows that type's own answers; the fixed checks after it pin a few values.
    for (const auto* state : {&four, &two}) {
        const FlameMonitor::DeviceType type(state == &four ? kFourRangeType : kTwoRangeType);
        EXPECT_EQ(state->numberOfRanges(), type.numberOfRanges());
        EXPECT_EQ(state->numberOfOutputs(), type.numberOfOutputs());
        EXPECT_EQ(state->hasBLE(), type.hasBluetooth());
        EXPECT_EQ(state->hasAutoLearn(), type.hasAutoLern());
        EXPECT_EQ(state->hasThresholds(), type.canSetupThresholds());
        EXPECT_EQ(state->hasUISensor(), type.hasUIWeight());
        EXPECT_EQ(state->hasUVFilter(), type.hasUVFilter());
        EXPECT_EQ(state->hasIRFilter(), type.hasIRFilter());
        EXPECT_EQ(state->hasHarmonicDetection(), type.hasHarmonicDetection());
        EXPECT_EQ(state->isSecurityCertified(), type.isSecurityCertified());
        EXPECT_EQ(state->deviceName(), QStringLiteral("FM 6"));
        EXPECT_EQ(state->safetyTag(), QStringLiteral("4000000000"));
    }
    EXPECT_EQ(four.numberOfRanges(), 4);
    EXPECT_TRUE(four.hasBLE());
    EXPECT_EQ(two.numberOfRanges(), 2);
    EXPECT_FALSE(two.hasAutoLearn());
}

TEST(LiveDeviceStateTest, ActiveRangeReportsOnlyAChange)
{
    LiveDeviceState state;
    // The active range starts at 0, so setting A reports nothing; C reads back as 2, and −1 is
    // ignored, leaving the range unchanged.
    EXPECT_TRUE(state.newActiveRange(FlameMonitor::Range::A).isEmpty());
    EXPECT_EQ(state.newActiveRange(FlameMonitor::Range::C), LiveChanges(LiveChange::ActiveRange));
    EXPECT_EQ(state.activeRange(), 2);
    EXPECT_TRUE(state.newActiveRange(2).isEmpty());
    EXPECT_TRUE(state.newActiveRange(-1).isEmpty());
    EXPECT_EQ(state.activeRange(), 2);
}

TEST(LiveDeviceStateTest, SettingsReadIsRefusedForARangeTheDeviceLacks)
{
    using Read = LiveDeviceState::SettingsRead;
    struct Case {
        uint64_t deviceType;
        uint64_t warnings;
        int range;
        Read expected;
    };
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    // Valid ranges run from 0 to the type's range count minus one; 0x10001 shows the index is
    // checked at full width, not cut to 16 bits. The internal-communication warning refuses even a
    // valid range.
    const Case cases[] = {
        {kFourRangeType, 0, 0, Read::Allowed},       {kFourRangeType, 0, 3, Read::Allowed},
        {kFourRangeType, 0, 4, Read::NoSuchRange},   {kFourRangeType, 0, -1, Read::NoSuchRange},
        {kFourRangeType, 0, kMin, Read::NoSuchRange}, {kFourRangeType, 0, kMax, Read::NoSuchRange},
        {kFourRangeType, 0, 0x10001, Read::NoSuchRange}, // would be range 1 as a 16-bit value
        {kTwoRangeType, 0, 1, Read::Allowed},        {kTwoRangeType, 0, 2, Read::NoSuchRange},
        {kFourRangeType, LiveDeviceState::kWarningInternalComError, 1, Read::InternalComError},
    };
    for (const Case& c : cases) {
        LiveDeviceState state = stateOfType(c.deviceType);
        state.newMessages(0, c.warnings, 0, 0);
        EXPECT_EQ(state.checkDeviceSettingsRead(c.range), c.expected) << c.range;
    }
}

TEST(LiveDeviceStateTest, SettingsOfRangeBOnly)
{
    RangeSafetySettings read;
    read.ffdt = 3000;
    read.weightUV = 60;
    // Filters are shown one-based: 0 appears as 1 and 6 as 7.
    read.uvFilter = 0; // the device's first filter
    read.irFilter = 6;
    // The threshold lies past the int range, and the type checks below confirm it is stored as
    // UInt while ffdt stays Int.
    read.thresholds.setIntensityThreshold(4'000'000'000u);

    LiveDeviceState state;
    std::vector<int> asked;
    // Records each range the state asks for, so the test can show that invalid ranges never reach
    // the worker.
    const auto workerCopy = [&](int range) {
        asked.push_back(range);
        return read;
    };
    EXPECT_EQ(state.safetyParametersRead(1, workerCopy), LiveChanges(LiveChange::SafetySettings));
    EXPECT_EQ(asked, std::vector<int>{1});

    const QString unread = QStringLiteral("???");
    EXPECT_EQ(entries(state, "isLoaded"), (QVariantList{false, true, false, false}));
    EXPECT_EQ(entries(state, "ffdts"), (QVariantList{unread, 3000, unread, unread}));
    EXPECT_EQ(entries(state, "uiWeights"), (QVariantList{unread, 60, unread, unread}));
    EXPECT_EQ(entries(state, "uvFilters"), (QVariantList{unread, 1, unread, unread}));
    EXPECT_EQ(entries(state, "irFilters"), (QVariantList{unread, 7, unread, unread}));
    EXPECT_EQ(entries(state, "intensityThresholds"), (QVariantList{unread, 4'000'000'000u, unread, unread}));
    EXPECT_EQ(entries(state, "ffdts")[1].typeId(), QMetaType::Int);
    EXPECT_EQ(entries(state, "intensityThresholds")[1].typeId(), QMetaType::UInt);

    // A range the lists do not have: nothing is asked of the worker, nothing changes.
    const QVariantMap before = state.safetySettings();
    // Both overloads, one taking a callable and one taking the settings themselves, reject
    // out-of-range indexes without asking the worker or changing any slot.
    for (const int range : {-1, 4, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        EXPECT_TRUE(state.safetyParametersRead(range, workerCopy).isEmpty()) << range;
        EXPECT_TRUE(state.safetyParametersRead(range, read).isEmpty()) << range;
    }
    EXPECT_EQ(asked, std::vector<int>{1});
    EXPECT_EQ(state.safetySettings(), before);
}

// The hub's path: the values come from the data-poll worker's own copy of the range.
TEST(LiveDeviceStateTest, SettingsComeFromTheDataPollWorkersCopy)
{
    // setRangeThresholds stores thresholds for range 3, and rangeSettings returns that range's
    // copy, as the hub uses it.
    DataPollWorker worker(nullptr);
    IntensityThresholds thresholds;
    thresholds.setIntensityThreshold(12'345);
    worker.setRangeThresholds(3, thresholds);
    const auto workerCopy = [&worker](int range) { return worker.rangeSettings(range); };

    LiveDeviceState state;
    state.safetyParametersRead(3, workerCopy);
    EXPECT_EQ(entries(state, "isLoaded"), (QVariantList{false, false, false, true}));
    EXPECT_EQ(entries(state, "intensityThresholds")[3], QVariant(12'345u));
    // The expected ffdt is whatever the worker holds for range 3, cast to int the way the state
    // stores it.
    EXPECT_EQ(entries(state, "ffdts")[3], QVariant(static_cast<int>(worker.rangeSettings(3).ffdt)));
    EXPECT_EQ(entries(state, "intensityThresholds")[0], QVariant(QStringLiteral("???")));
}

} // namespace live_device_state_test

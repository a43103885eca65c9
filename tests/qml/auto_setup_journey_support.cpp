/*
 * Sets up what an automatic setup run meets on a simulated monitor. The rig attaches a safety
 * gateway with its storage and a live measurement to the monitor's object server. Range parameters
 * are written into, and read back from, both controllers and both sections through their safety
 * addresses. Once the rig follows a handler, each announced flame or background step switches the
 * burner. The handler's reader then takes its time from a clock that only the test moves, and the
 * worker's pauses become no-ops. The order is attach first, then follow a single idle handler,
 * then advanceClock as the test runs.
 */
#include "auto_setup_journey_support.h"

#include "autolearn_list_support.h"
#include "safety_parts.h"
#include "simulated_monitor.h"

#include "app/setup/auto/auto_setup_rig.h"

#include "setup/auto/auto_setup_handler.h"
#include "setup/auto/auto_setup_task.h"
#include "setup/autolearn_reader.h"
#include "shell/framework/task_enum.h"

#include "sim/autolearn_storage.h"
#include "sim/live_measurement.h"

#include <QPointer>
#include <QQmlEngine>

#include <atomic>
#include <optional>
#include <utility>

namespace {

// Maps each QML key to its safety parameter. Both setRangeSettings and rangeSettings walk this
// table, so they use the same keys in the same order.
struct JourneyParameter {
    const char* key;
    SafetyParamId id;
};

constexpr JourneyParameter kJourneyParameters[] = {
    {"ffdt", SafetyParamId::FFDT},
    {"filterUV", SafetyParamId::FilterUV},
    {"filterIR", SafetyParamId::FilterIR},
    {"uiWeight", SafetyParamId::WeightUV},
    {"threshold", SafetyParamId::IntensityThreshold},
    {"blockThreshold", SafetyParamId::BlockIntensityThreshold},
};

// Each parameter is written into, and compared across, both of these sections.
constexpr SafetyDataMap::Section kJourneySections[] = {SafetyDataMap::Section::Section0, SafetyDataMap::Section::Section1};

} // namespace

struct AutoSetupJourneyRig::Parts {
    SafetyParts safety{SafetyParts::Storage::With};
    std::shared_ptr<Sim::LiveMeasurement> measurement = std::make_shared<Sim::LiveMeasurement>();
    Sim::FlameScene burner = exampleBurner();
    // The measurement's clock: the wall clock at the rig's start plus what the test moved on.
    // Read in the worker thread.
    const Time::Point start = Time::now();
    // The counter is atomic because the test thread adds to it while the worker thread reads it.
    // It is held by a shared_ptr so that the reader's clock keeps its own copy.
    std::shared_ptr<std::atomic<int64_t>> advanced = std::make_shared<std::atomic<int64_t>>(0);
    // A QPointer becomes null when the handler is destroyed. After that, follow accepts a new
    // handler.
    QPointer<AutoSetupHandler> handler;
};

AutoSetupJourneyRig::AutoSetupJourneyRig()
    : m_parts(std::make_unique<Parts>())
{
}

AutoSetupJourneyRig::~AutoSetupJourneyRig() = default;

bool AutoSetupJourneyRig::attach(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    // The measurement is attached only once the safety gateway has attached. A non-monitor, or a
    // failed attach, leaves it untouched.
    if (!monitor || !m_parts->safety.attachTo(monitor->objectServer()))
        return false;
    m_parts->measurement->attachTo(monitor->objectServer());
    return true;
}

bool AutoSetupJourneyRig::setRangeSettings(int range, const QVariantMap& settings)
{
    // Keys missing from settings are skipped, and keys not in the table are ignored. If an address
    // is unknown, the call returns false, and writes already made stay in place.
    for (const JourneyParameter& parameter : kJourneyParameters) {
        const auto value = settings.find(QLatin1String(parameter.key));
        if (value == settings.end())
            continue;
        for (const auto section : kJourneySections) {
            const auto address = safetyAddress(parameter.id, range, section);
            if (!address)
                return false;
            // A value that does not convert to a number is written as 0, which is what
            // QVariant::toULongLong returns.
            m_parts->safety.poke(*address, value->toULongLong());
        }
    }
    return true;
}

QVariantMap AutoSetupJourneyRig::rangeSettings(int range) const
{
    QVariantMap values;
    bool agree = true;
    // Four values are read per parameter: controller 1 and then controller 2, in section 0 and
    // then section 1. Each value is compared with the one read just before it, so reads of 100,
    // 100, 100 and 90 clear the flag at the last comparison. `first` starts fresh for every
    // parameter.
    for (const JourneyParameter& parameter : kJourneyParameters) {
        std::optional<uint64_t> first;
        for (const auto section : kJourneySections) {
            const auto address = safetyAddress(parameter.id, range, section);
            if (!address)
                return {};
            for (int controller : {1, 2}) {
                const uint64_t value = m_parts->safety.peek(controller, *address);
                // The value reported is the one controller 1 holds in section 1. Agreement across
                // the other three values is reported separately, through sectionsAgree.
                if (section == SafetyDataMap::Section::Section1 && controller == 1)
                    values.insert(QLatin1String(parameter.key), static_cast<qint64>(value));
                if (first && *first != value)
                    agree = false;
                first = value;
            }
        }
    }
    values.insert(QStringLiteral("sectionsAgree"), agree);
    return values;
}

bool AutoSetupJourneyRig::store(const QVariantMap& fields) { return storeAutoLearnSet(*m_parts->safety.storage(), fields); }

QString AutoSetupJourneyRig::storedComment(int position) const
{
    // The position is checked against the uint16_t range before the cast, so -1 or 65536 gives an
    // empty comment instead of wrapping to another position.
    if (position < 0 || position > 0xFFFF)
        return {};
    const auto set = m_parts->safety.storage()->set(Sim::AutoLearnStorage::Block::External, static_cast<uint16_t>(position));
    return set ? QString::fromStdString(set->commentText()) : QString();
}

QString AutoSetupJourneyRig::savedComment(int position) const
{
    if (position < 0 || position > 0xFFFF)
        return {};
    const auto set = m_parts->safety.storage()->savedSet(static_cast<uint16_t>(position));
    return set ? QString::fromStdString(set->commentText()) : QString();
}

bool AutoSetupJourneyRig::follow(QObject* autoSetupHandler)
{
    auto* handler = qobject_cast<AutoSetupHandler*>(autoSetupHandler);
    // The handler is refused if it has no reader, or if the rig already follows a live handler.
    if (!handler || !handler->reader() || m_parts->handler)
        return false;
    m_parts->handler = handler;
    // The measurement was reset before its step is announced; the burner then does what the
    // step asks of the user.
    connect(handler, &BaseHandler::nextTask, this, [parts = m_parts.get()](QVariant value) {
        const auto step = value.value<AutoSetupTask>();
        if (step.type() == TaskEnum::AUTO_FLAME_MEASUREMENT || step.type() == TaskEnum::AUTO_BACKLIGHT_MEASUREMENT)
            parts->burner.burn(*parts->measurement, step.type() == TaskEnum::AUTO_FLAME_MEASUREMENT);
    });
    // The pauses a real device needs between the sections of a write and before its checksum
    // cost no time here; the worker is idle, so the change reaches its next step.
    if (handler->worker())
        handler->worker()->setTiming({[](std::chrono::milliseconds) {}, {}});
    // Start and the counter are copied into the clock, so it reads start plus the milliseconds the
    // test has added. For example, three calls of advanceClock(100) give start plus 300 ms.
    handler->reader()->setClock([start = m_parts->start, advanced = m_parts->advanced] {
        return start + std::chrono::milliseconds(advanced->load());
    });
    return true;
}

void AutoSetupJourneyRig::advanceClock(int milliseconds)
{
    // Zero and negative steps are ignored, so the clock never runs backwards.
    if (milliseconds > 0)
        m_parts->advanced->fetch_add(milliseconds);
}

void registerAutoSetupJourneyTestTypes() { qmlRegisterType<AutoSetupJourneyRig>("Kivo.Test", 1, 0, "AutoSetupJourneyRig"); }

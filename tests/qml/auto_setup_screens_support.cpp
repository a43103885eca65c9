/*
 * Runs an automatic setup screen's own AutoSetupHandler against a simulated device held in an
 * AutoSetupRig. init starts the worker thread, makes its pauses no-ops, and connects the burner to
 * the flame and background steps. It then initialises the handler for a fixed range and puts the
 * reader on a clock that jumps 300 s at each read. The remaining methods read the handler's plan
 * and step, or the device's stored sets and range settings. rangeSettingsOnDevice first waits for
 * posted worker jobs to finish. The destructor waits for them too, so that no job outlives the
 * simulated device.
 */
#include "auto_setup_screens_support.h"

#include "autolearn_list_support.h"

#include "app/setup/auto/auto_setup_rig.h"
#include "app/setup/autolearn_cases.h"

#include "setup/auto/auto_setup_handler.h"
#include "setup/auto/auto_setup_task.h"
#include "setup/autolearn_reader.h"
#include "setup/setup_utils.h"
#include "shell/framework/task_enum.h"
#include "shell/framework/worker_thread.h"

#include <QPointer>
#include <QtQml>

namespace {

// The same range is passed to init, used for held and read-back settings, and exposed as
// activeRange.
constexpr uint16_t kAutoSetupScreenRange = 2;

} // namespace

struct SimulatedAutoSetup::Run {
    AutoSetupRig rig;
    QPointer<AutoSetupHandler> handler;
    // The fake clock starts 24 × 365 × 50 hours in and only moves when the reader asks for the
    // time.
    std::chrono::milliseconds fakeNow{std::chrono::hours(24 * 365 * 50)};
};

SimulatedAutoSetup::SimulatedAutoSetup()
    : m_run(std::make_unique<Run>())
{
}

// Jobs still queued for the worker use the simulated device: they run before it goes.
SimulatedAutoSetup::~SimulatedAutoSetup() { WorkerThread::finishPostedWork(60000); }

int SimulatedAutoSetup::activeRange() const { return kAutoSetupScreenRange; }

bool SimulatedAutoSetup::store(const QVariantMap& fields) { return storeAutoLearnSet(*m_run->rig.storage, fields); }

bool SimulatedAutoSetup::init(QObject* object)
{
    auto* handler = qobject_cast<AutoSetupHandler*>(object);
    // A second init is refused while the first handler is alive, so the worker and connections are
    // set up only once per handler.
    if (!handler || m_run->handler)
        return false;
    m_run->handler = handler;
    WorkerThread::create();
    // Sleeps return at once. The second callable always returns the same fixed value.
    handler->setWorkerTiming({[](std::chrono::milliseconds) {}, [] { return int64_t{1800000000}; }});
    // The burner does what the announced step asks of the user.
    connect(handler, &BaseHandler::nextTask, this, [this](QVariant value) {
        const auto step = value.value<AutoSetupTask>();
        if (step.type() == TaskEnum::AUTO_FLAME_MEASUREMENT || step.type() == TaskEnum::AUTO_BACKLIGHT_MEASUREMENT)
            m_run->rig.burner.burn(*m_run->rig.measurement, step.type() == TaskEnum::AUTO_FLAME_MEASUREMENT);
    });
    handler->init(AssistedSetupTask(TaskEnum::SELECT_AUTOMATIC_SETUP, m_run->rig.master(), m_run->rig.safetyTag(),
                                    AutoLearnCases::deviceType(2), kAutoSetupScreenRange));
    // If there is no reader, false is returned after the handler has already been initialised and
    // stored, so a retry with the same handler is refused.
    if (!handler->reader())
        return false;
    handler->reader()->setClock([run = m_run.get()] {
        // Every read moves time on by 300 s. Two consecutive reads are therefore always 300 s
        // apart, and any wait in the setup passes after a few reads.
        run->fakeNow += std::chrono::seconds(300);
        return Time::Point(run->fakeNow);
    });
    return true;
}

bool SimulatedAutoSetup::holdRangeSettings(const QVariantMap& values)
{
    // QVariantMap visits keys in sorted order, so blockThreshold is held before threshold. An
    // unknown key stops the loop with false, and keys held before it stay held.
    for (auto it = values.begin(); it != values.end(); ++it) {
        SafetyParamId id;
        if (it.key() == QLatin1String("threshold"))
            id = SafetyParamId::IntensityThreshold;
        else if (it.key() == QLatin1String("blockThreshold"))
            id = SafetyParamId::BlockIntensityThreshold;
        else
            return false;
        m_run->rig.hold(id, kAutoSetupScreenRange, it.value().toULongLong());
    }
    return true;
}

QString SimulatedAutoSetup::storedComment(int position) const
{
    const auto set = m_run->rig.storage->set(Sim::AutoLearnStorage::Block::External, static_cast<uint16_t>(position));
    return set ? QString::fromStdString(set->commentText()) : QString();
}

QVariantList SimulatedAutoSetup::plan() const
{
    QVariantList steps;
    if (m_run->handler) {
        // Each step becomes an int task number, and the list is empty when no handler has been
        // given.
        for (const uint32_t step : m_run->handler->steps())
            steps.append(static_cast<int>(step));
    }
    return steps;
}

int SimulatedAutoSetup::stepIndex() const
{
    // -1 means that no handler is followed yet, or that it has been destroyed.
    return m_run->handler ? static_cast<int>(m_run->handler->stepIndex()) : -1;
}

QVariantMap SimulatedAutoSetup::rangeSettingsOnDevice()
{
    // The transfer's last requests run in the worker's job.
    if (!WorkerThread::finishPostedWork(60000))
        return {};
    SafetyParameters::RangeSettings settings;
    if (!SetupUtils::readRangeSettings(m_run->rig.master().get(), static_cast<FlameMonitor::Range>(kAutoSetupScreenRange), settings).ok())
        return {};
    return {{QStringLiteral("ffdt"), int{settings.ffdt}},
            {QStringLiteral("filterIndexUV"), int{settings.filterIndexUV}},
            {QStringLiteral("filterIndexIR"), int{settings.filterIndexIR}},
            {QStringLiteral("uiWeight"), int{settings.uiWeight}},
            {QStringLiteral("threshold"), static_cast<qint64>(settings.thresholds.intensityThreshold())},
            {QStringLiteral("blockThreshold"), static_cast<qint64>(settings.thresholds.blockThreshold())}};
}

void registerAutoSetupScreensTestTypes()
{
    // Makes the element available to QML as SimulatedAutoSetup in Kivo.Test 1.0.
    qmlRegisterType<SimulatedAutoSetup>("Kivo.Test", 1, 0, "SimulatedAutoSetup");
}

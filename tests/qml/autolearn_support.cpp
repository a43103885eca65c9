/*
 * Drives a real AutoSetupHandler through an automatic setup against a simulated monitor for QML
 * tests, then reads back what the approval wrote to the device. start() creates the worker,
 * freezes its timing, connects the handler's signals, initializes it on the rig's master for
 * kRange and installs a stepping clock on its reader. The measurement only begins in
 * startWhenReady, once hasStoredMeasurementsChanged has set prepared and the handler is idle. The
 * nextTask handler answers each step: measurement steps burn the simulated burner and advance, and
 * the approval step sets evaluated and waits. approve() needs evaluated and watches the read-back
 * checksum to set transferred.
 */
#include "autolearn_support.h"

#include "app/setup/auto/auto_setup_rig.h"
#include "app/setup/autolearn_cases.h"

#include "setup/auto/auto_setup_handler.h"
#include "setup/auto/auto_setup_task.h"
#include "setup/autolearn_reader.h"
#include "setup/setup_utils.h"
#include "setup/models/filter_list_model.h"
#include "shell/framework/task_enum.h"
#include "shell/framework/worker_thread.h"

#include <QtQml>

namespace {

// The range the setup is initialized with and the one rangeSettingsOnDevice reads back; the two
// must agree or the read returns another range's settings.
constexpr uint16_t kRange = 2;

} // namespace

struct SimulatedAutoLearn::Run {
    AutoSetupRig rig;
    AutoSetupHandler handler;
    // Start of the reader's fake clock, fifty 365-day years in hours; each call of the clock set
    // in start() adds 300 s first, so the first reading is 50 years plus 300 s and every later one
    // is 300 s further on.
    std::chrono::milliseconds fakeNow{std::chrono::hours(24 * 365 * 50)};
    // prepared is set once the handler reported its stored measurements; started keeps
    // startWhenReady from starting the flame measurement a second time on later isBusyChanged
    // signals.
    bool prepared = false;
    bool started = false;
};

SimulatedAutoLearn::SimulatedAutoLearn()
    : m_run(std::make_unique<Run>())
{
}

// Jobs still queued for the worker use the simulated device: they run before it goes.
SimulatedAutoLearn::~SimulatedAutoLearn() { WorkerThread::finishPostedWork(60000); }

QObject* SimulatedAutoLearn::filterModel() const { return m_run->handler.filterListModel(); }

QObject* SimulatedAutoLearn::handler() const { return &m_run->handler; }

bool SimulatedAutoLearn::approve()
{
    // Without a finished evaluation the handler is not on its result page, so nothing is connected
    // and the step is not advanced.
    if (!m_evaluated)
        return false;
    AutoSetupHandler& handler = m_run->handler;
    // The m_transferred guard makes transferredChanged fire at most once, even when approve()
    // connected this lambda more than once.
    connect(&handler, &AutoSetupHandler::transferCheckSumReadBackChanged, this, [this] {
        const AutoSetupHandler& h = m_run->handler;
        // Counts as transferred only when the read-back is a real checksum (not SetupUtils' text
        // for no checksum) and equals the written one; a differing read-back leaves transferred
        // false.
        if (m_transferred || h.transferCheckSumReadBack() == SetupUtils::checksumText(std::nullopt)
            || h.transferCheckSumReadBack() != h.transferCheckSumWritten())
            return;
        m_transferred = true;
        emit transferredChanged();
    });
    // Passing the approval step's type advances the handler past the result page, which starts the
    // transfer watched above.
    handler.nextStep(TaskEnum::APPROVE_AUTO_RESULT);
    return true;
}

QVariantMap SimulatedAutoLearn::rangeSettingsOnDevice()
{
    // The transfer's last requests (the control word) run in the worker's job.
    if (!WorkerThread::finishPostedWork(60000))
        return {};
    SafetyParameters::RangeSettings settings;
    // A failed read of kRange's settings from the rig's master also yields an empty map.
    if (!SetupUtils::readRangeSettings(m_run->rig.master().get(), static_cast<FlameMonitor::Range>(kRange), settings).ok())
        return {};
    // The braced int{} stops compiling if a field's type cannot be held by int without narrowing.
    return {{QStringLiteral("ffdt"), int{settings.ffdt}},
            {QStringLiteral("filterIndexUV"), int{settings.filterIndexUV}},
            {QStringLiteral("filterIndexIR"), int{settings.filterIndexIR}},
            {QStringLiteral("uiWeight"), int{settings.uiWeight}}};
}

bool SimulatedAutoLearn::start()
{
    WorkerThread::create();
    AutoSetupHandler& handler = m_run->handler;
    // The worker's pauses cost no time; its clock stands still.
    handler.setWorkerTiming({[](std::chrono::milliseconds) {}, [] { return int64_t{1800000000}; }});
    // The screens of each step as a user passes them, up to the evaluation's result.
    connect(&handler, &BaseHandler::nextTask, this, [this](QVariant value) {
        const auto step = value.value<AutoSetupTask>();
        switch (step.type()) {
        case TaskEnum::AUTO_FLAME_MEASUREMENT:
        case TaskEnum::AUTO_BACKLIGHT_MEASUREMENT:
            // The flag picks flame (true) or background (false) for the simulated burner, which
            // feeds the rig's measurement before the handler is told to go on.
            m_run->rig.burner.burn(*m_run->rig.measurement, step.type() == TaskEnum::AUTO_FLAME_MEASUREMENT);
            m_run->handler.nextStep(step.type());
            break;
        case TaskEnum::APPROVE_AUTO_RESULT:
            // The flow waits here for approve(); the handler is deliberately not advanced.
            m_evaluated = true;
            emit evaluatedChanged();
            break;
        case TaskEnum::FINISH_SETUP:
            // The transfer runs; its checksums tell when it is through.
            break;
        default:
            // Every other screen is passed on as a user clicking next would.
            m_run->handler.nextStep(step.type());
        }
    });
    // The measurement starts once the handler has looked at the device's stored measurements
    // and is idle again.
    connect(&handler, &AutoSetupHandler::hasStoredMeasurementsChanged, this, [this] {
        m_run->prepared = true;
        startWhenReady();
    });
    connect(&handler, &BaseHandler::isBusyChanged, this, &SimulatedAutoLearn::startWhenReady);
    const uint64_t deviceType = AutoLearnCases::deviceType(2);
    handler.init(AssistedSetupTask(TaskEnum::SELECT_AUTOMATIC_SETUP, m_run->rig.master(), m_run->rig.safetyTag(),
                                   deviceType, kRange));
    // The lambda holds a raw pointer to Run, which m_run owns for the whole life of this object.
    handler.reader()->setClock([run = m_run.get()] {
        run->fakeNow += std::chrono::seconds(300);
        return Time::Point(run->fakeNow);
    });
    return true;
}

void SimulatedAutoLearn::startWhenReady()
{
    // Reached from hasStoredMeasurementsChanged and from every isBusyChanged, so it starts the
    // measurement whichever of the two arrives last, and only once.
    if (!m_run->prepared || m_run->started || m_run->handler.isBusy())
        return;
    m_run->started = true;
    m_run->handler.startFlameMeasurement();
}

void registerAutoLearnTestTypes()
{
    qmlRegisterType<SimulatedAutoLearn>("Kivo.Test", 1, 0, "SimulatedAutoLearn");
}

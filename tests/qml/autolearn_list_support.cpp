#include "autolearn_list_support.h"

#include "app/setup/auto/auto_setup_rig.h"
#include "app/setup/autolearn_cases.h"

#include "setup/auto/auto_setup_handler.h"
#include "setup/models/autolearn_list_model.h"
#include "shell/framework/task_enum.h"
#include "shell/framework/worker_thread.h"

#include <QtQml>

namespace {

constexpr uint16_t kActiveRange = 2;
// Written by a tool: the kind the device gives a set stored through its external block.
constexpr uint16_t kToolLearning = 2;
constexpr uint16_t kOwnLearning = 1;

} // namespace

struct StoredAutoLearnList::Run {
    AutoSetupRig rig;
    AutoSetupHandler handler;
    bool prepared = false;
    bool listed = false;
};

StoredAutoLearnList::StoredAutoLearnList()
    : m_run(std::make_unique<Run>())
{
}

// Jobs still queued for the worker use the simulated device: they run before it goes.
StoredAutoLearnList::~StoredAutoLearnList() { WorkerThread::finishPostedWork(60000); }

QObject* StoredAutoLearnList::list() const { return m_run->handler.autoLearnDataListModel(); }

bool storeAutoLearnSet(Sim::AutoLearnStorage& storage, const QVariantMap& fields)
{
    using Block = Sim::AutoLearnStorage::Block;
    const QString blockName = fields.value(QStringLiteral("block")).toString();
    if (blockName != QLatin1String("internal") && blockName != QLatin1String("external"))
        return false;
    const Block block = blockName == QLatin1String("internal") ? Block::Internal : Block::External;
    const auto position = static_cast<uint16_t>(fields.value(QStringLiteral("position")).toUInt());
    if (!storage.set(block, position))
        return false;
    Sim::StoredLearnSet set;
    set.learningKind = block == Block::External ? kToolLearning : kOwnLearning;
    set.date = fields.value(QStringLiteral("date")).toUInt();
    set.duration = 120;
    set.range = static_cast<uint16_t>(fields.value(QStringLiteral("range")).toUInt());
    set.temperature = 25.0f;
    set.setComment(fields.value(QStringLiteral("comment")).toString().toStdString());
    storage.setSet(block, position, set);
    return true;
}

bool StoredAutoLearnList::store(const QVariantMap& fields) { return storeAutoLearnSet(*m_run->rig.storage, fields); }

void StoredAutoLearnList::read()
{
    WorkerThread::create();
    AutoSetupHandler& handler = m_run->handler;
    // The worker's pauses cost no time; its clock stands still.
    handler.setWorkerTiming({[](std::chrono::milliseconds) {}, [] { return int64_t{1800000000}; }});
    // The stored sets are read when a setup starts; without a measurement the flow stops at
    // the selection of a stored set, where the list is shown.
    connect(&handler, &AutoSetupHandler::hasStoredMeasurementsChanged, this, [this] {
        m_run->prepared = true;
        listWhenIdle();
    });
    connect(&handler, &BaseHandler::isBusyChanged, this, &StoredAutoLearnList::listWhenIdle);
    connect(&handler, &AutoSetupHandler::autoLearnDataListModelChanged, this, [this] {
        m_ready = true;
        emit readyChanged();
    });
    handler.init(AssistedSetupTask(TaskEnum::SELECT_AUTOMATIC_SETUP, m_run->rig.master(), m_run->rig.safetyTag(),
                                   AutoLearnCases::deviceType(2), kActiveRange));
}

void StoredAutoLearnList::listWhenIdle()
{
    if (!m_run->prepared || m_run->listed || m_run->handler.isBusy())
        return;
    m_run->listed = true;
    m_run->handler.startNoMeasurement();
}

void registerAutoLearnListTestTypes()
{
    qmlRegisterType<StoredAutoLearnList>("Kivo.Test", 1, 0, "StoredAutoLearnList");
}

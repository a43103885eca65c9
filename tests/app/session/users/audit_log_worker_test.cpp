// The audit-log worker in the shared worker thread against the simulated device's audit log,
// through the request queue and the secure session; the model read in the test's GUI thread.

#include "session/users/audit_log_worker.h"
#include "shell/framework/base_handler.h"
#include "shell/framework/worker_thread.h"
#include "shell/models/audit_log_list_model.h"
#include "shell/models/user_role_list_model.h"

#include "app/shell/model_test_support.h"
#include "app/shell/queued_wait.h"
#include "services/log_session.h"
#include "sim/audit_log_device.h"
#include "sim/operating_time.h"
#include "support/qt_print.h"

#include "link/string_from.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <utility>
#include <memory>
#include <string>
#include <vector>

namespace AuditWorkerTest {

// Owns the worker as the hub does: attached with addWorker, released in the worker thread.
class AuditHostHandler : public BaseHandler {
public:
    using BaseHandler::addWorker;
};

class AuditLogWorkerTest : public ::testing::Test {
protected:
    AuditLogWorkerTest()
        : session(LogSession::SecurityAdmin)
        , device(std::make_shared<Sim::AuditLogDevice>(session.rig.objectServer))
        , translation("en_US")
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(translation.loaded());
        startWorker(AuditLogWorker::kMaxEntriesPerList);
    }

    void startWorker(int maxEntries)
    {
        host = std::make_unique<AuditHostHandler>();
        worker = new AuditLogWorker(session.service, session.client->dataMap(), std::chrono::milliseconds(1), maxEntries);
        worker->setModel(&model);
        QObject::connect(worker, &BaseWorker::workProgress, &context, [this](int p) { progress.push_back(p); });
        QObject::connect(worker, &BaseWorker::isBusyChanged, &context, [this](bool b) { busy.push_back(b); });
        host->addWorker(worker);
    }

    void TearDown() override
    {
        worker->setModel(nullptr);
        host.reset();
        WorkerThread::finishPostedWork(QueuedWait::kWaitMs);
    }

    // Runs one read to its end and lets the model take every change.
    void readAll()
    {
        QTimer::singleShot(0, worker, &AuditLogWorker::readAll);
        ASSERT_TRUE(WorkerThread::finishPostedWork(QueuedWait::kWaitMs));
        for (int round = 0; round < 3; ++round)
            QCoreApplication::processEvents();
    }

    void add(uint16_t category, uint16_t type, uint16_t event, uint32_t stamp, std::vector<uint8_t> data = {})
    {
        ASSERT_TRUE(device->add({.event = event, .category = category, .type = type, .state = 1, .operatingTime = stamp,
                                 .utcTime = 1'700'000'000 + stamp, .data = std::move(data)}));
    }

    struct Row {
        int category;
        int type;
        uint32_t stamp;
        QString name;
        QString text;
    };
    std::vector<Row> rows() const
    {
        std::vector<Row> out;
        for (int r = 0; r < model.rowCount(); ++r) {
            const auto at = [&](int role) { return model.data(model.index(r, 0), role); };
            out.push_back({at(AuditLogListModel::EventCategory).toInt(), at(AuditLogListModel::IsCritical).toBool() ? 2
                                                                         : at(AuditLogListModel::IsRelevant).toBool() ? 1
                                                                                                                       : 0,
                           at(AuditLogListModel::TimeStamp).toUInt(), at(AuditLogListModel::EventName).toString(),
                           at(AuditLogListModel::EventText).toString()});
        }
        return out;
    }

    static std::vector<int> expectedProgress()
    {
        std::vector<int> values{0};
        for (int k = 1; k <= 18; ++k)
            values.push_back(static_cast<int>(std::floor(100.0 * k / 18)));
        values.push_back(0);
        return values;
    }

    LogSession session;
    std::shared_ptr<Sim::AuditLogDevice> device;
    TranslationScope translation;
    AuditLogListModel model;
    ModelCheck check{&model};
    QObject context;
    std::unique_ptr<AuditHostHandler> host;
    AuditLogWorker* worker = nullptr;
    std::vector<int> progress;
    std::vector<bool> busy;
};

TEST_F(AuditLogWorkerTest, EmptyDeviceGivesAnEmptyModelAndEighteenProgressSteps)
{
    readAll();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(progress, expectedProgress());
    EXPECT_EQ(busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(device->starts(), 18u);
    EXPECT_TRUE(check.findings().isEmpty()) << check.findings().toStdString();
}

// Each way a list ends, one list each, and the texts of the rows.
TEST_F(AuditLogWorkerTest, ListsEndWhereTheDeviceSaysAndRowsCarryTheirTexts)
{
    // Newest first as read: 500, 400, 400, then 900 (later than 400: not this iteration's).
    add(0, 0, 27, 900);
    add(0, 0, 27, 400);
    add(0, 0, 28, 400);
    add(0, 0, 27, 500);
    // First entry event 0.
    add(0, 1, 27, 100);
    add(0, 1, 0, 200);
    // An event the program has no name for.
    add(0, 2, 11, 300);
    // A list whose start fails, and one whose advance fails after its first entry.
    add(1, 0, 27, 10);
    add(1, 1, 27, 30);
    add(1, 1, 27, 40);
    // A user name with markup.
    add(2, 0, 60, 50, [] {
        std::vector<uint8_t> data{0x00, 0x01, 0x00, 0x04, 0x00};
        const std::string name = "<b>x</b>";
        data.insert(data.end(), name.begin(), name.end());
        return data;
    }());
    Sim::AuditLogFaults faults;
    faults.refuseStartOf = {{1, 0}};
    faults.refuseNextOf = {{1, 1}};
    device->setFaults(faults);

    readAll();
    const auto read = rows();
    ASSERT_EQ(read.size(), 6u);
    EXPECT_EQ(read[0].stamp, 500u);
    EXPECT_EQ(read[1].stamp, 400u);
    EXPECT_EQ(read[2].stamp, 400u);
    EXPECT_EQ(read[0].name, qtTrId("event_login_user"));
    EXPECT_EQ(read[1].name, qtTrId("event_login_service"));
    EXPECT_EQ(read[3].category, 0);
    EXPECT_EQ(read[3].type, 2);
    EXPECT_EQ(read[3].name, QStringLiteral("Unknown event"));
    EXPECT_EQ(read[4].category, 1);
    EXPECT_EQ(read[4].type, 1);
    EXPECT_EQ(read[4].stamp, 40u);
    EXPECT_EQ(read[5].category, 2);
    EXPECT_EQ(read[5].name, QStringLiteral("User account created"));
    EXPECT_TRUE(read[5].text.contains(QStringLiteral("&lt;b&gt;x&lt;/b&gt;"))) << read[5].text.toStdString();
    EXPECT_FALSE(read[5].text.contains(QStringLiteral("<b>x</b>")));
    // The translated labels, with their markup.
    EXPECT_TRUE(read[5].text.startsWith(QStringLiteral("<b><u>Who:</u></b>"))) << read[5].text.toStdString();
    EXPECT_TRUE(read[5].text.contains(QStringLiteral("User account #1"))) << read[5].text.toStdString();
    EXPECT_EQ(progress, expectedProgress());
    EXPECT_TRUE(check.findings().isEmpty()) << check.findings().toStdString();
}

// A Security Admin alone may not read the device's operating time: the entries then show their
// own operating time, never an age against an unknown "now", and an age from an earlier read
// is not kept for newer entries. With the time readable, each entry shows its age.
TEST_F(AuditLogWorkerTest, WithoutTheDevicesTimeNoEntryIsGivenAnAge)
{
    add(0, 0, 27, 3600);
    Sim::setOperatingTime(*session.rig.objectServer, 7200);
    const auto shown = [this] {
        QStringList texts;
        for (int r = 0; r < model.rowCount(); ++r)
            texts << model.data(model.index(r, 0), AuditLogListModel::FormatedTime).toString();
        return texts;
    };
    const auto operatingTime = [](uint32_t seconds) {
        return QStringLiteral("Time of operation: ") + QString::fromStdString(String::From::OperatingTime(seconds));
    };

    readAll();
    EXPECT_EQ(shown(), QStringList{operatingTime(3600)});

    session.rig.objectServer->setSessionRoles(LogSession::SecurityAdmin | LogSession::Technician);
    readAll();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("1 hours ago")});

    // Later, again without the right to read the time, the device holds a newer entry.
    session.rig.objectServer->setSessionRoles(LogSession::SecurityAdmin);
    Sim::setOperatingTime(*session.rig.objectServer, 9600);
    add(0, 0, 28, 9000);
    readAll();
    EXPECT_EQ(shown(), (QStringList{operatingTime(9000), operatingTime(3600)}));
    EXPECT_TRUE(check.findings().isEmpty()) << check.findings().toStdString();
}

TEST_F(AuditLogWorkerTest, RoleTextsNameTheRolesOrNone)
{
    EXPECT_EQ(AuditLogWorker::roleText(0), "No roles");
    EXPECT_EQ(AuditLogWorker::roleText(2048), "No roles");
    const UserRoleListModel roles;
    EXPECT_EQ(QString::fromStdString(AuditLogWorker::roleText(4 | 32)),
              roles.roleNames(4).join("") + QStringLiteral(", ") + roles.roleNames(32).join(""));
    EXPECT_EQ(AuditLogWorker::messageText(AuditLog::Message::Who), "<b><u>Who:</u></b>");
    EXPECT_EQ(AuditLogWorker::messageText(static_cast<AuditLog::Message>(19)), "");
    EXPECT_EQ(AuditLogWorker::eventName(static_cast<AuditLog::Event>(95)), QStringLiteral("Audit-log data lost"));

    const TranslationScope german("de_DE");
    ASSERT_TRUE(german.loaded());
    EXPECT_EQ(AuditLogWorker::eventName(static_cast<AuditLog::Event>(11)), QStringLiteral("Unbekanntes Ereignis"));
    EXPECT_EQ(QString::fromStdString(AuditLogWorker::roleText(0)), QStringLiteral("Keine Rollen"));
    EXPECT_EQ(QString::fromStdString(AuditLogWorker::messageText(AuditLog::Message::Who)), QStringLiteral("<b><u>Wer:</u></b>"));
}

// A list that never ends is cut, reported in the work message; a list that comes round to its
// newest entry (a single entry, or equal stamps) ends there.
TEST_F(AuditLogWorkerTest, EndlessListsAreCutAndReported)
{
    worker->setModel(nullptr);
    host.reset();
    startWorker(25);
    add(3, 0, 27, 700);
    add(4, 1, 27, 70);
    add(4, 1, 28, 70);
    Sim::AuditLogFaults faults;
    faults.endlessList = std::pair<uint16_t, uint16_t>{3, 0};
    device->setFaults(faults);
    readAll();
    std::map<std::pair<int, int>, int> perList;
    for (const auto& row : rows())
        ++perList[{row.category, row.type}];
    EXPECT_EQ(perList[std::make_pair(3, 0)], 25);
    EXPECT_EQ(perList[std::make_pair(4, 1)], 2);
    EXPECT_TRUE(host->hasWorkMessage());
    EXPECT_EQ(host->workMessage(), qtTrId("info_audit_log_incomplete"));

    device->setFaults({});
    device->setWrapsAround(true);
    readAll();
    perList.clear();
    for (const auto& row : rows())
        ++perList[{row.category, row.type}];
    EXPECT_EQ(perList[std::make_pair(3, 0)], 1);
    EXPECT_EQ(perList[std::make_pair(4, 1)], 2);
    EXPECT_EQ(model.rowCount(), 3);
}

TEST_F(AuditLogWorkerTest, NothingHappensAfterShutdown)
{
    add(0, 0, 27, 10);
    readAll();
    ASSERT_EQ(model.rowCount(), 1);
    progress.clear();
    busy.clear();
    QTimer::singleShot(0, worker, &AuditLogWorker::shutdown);
    readAll();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(progress.empty());
    EXPECT_TRUE(busy.empty());
}

} // namespace AuditWorkerTest

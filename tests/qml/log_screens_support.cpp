/*
 * Gives the log screens' QML tests a message log and an audit log on a SimulatedMonitor's object
 * server, direct filling of the program's two log list models, and readers for exported files.
 * attach shares the monitor's object server with both simulated logs, and the add and
 * operating-time calls return false until then. The fill calls bypass any device and write entries
 * straight into a model, with the given current time. Exports are read back by running pdftotext
 * or python3 found on the path, each allowed 30 seconds.
 */
#include "log_screens_support.h"

#include "simulated_monitor.h"

#include "shell/models/audit_log_list_model.h"
#include "shell/models/message_log_list_model.h"

#include "sim/audit_log_device.h"
#include "sim/message_log_device.h"
#include "sim/operating_time.h"
#include "sim/secure_session_rig.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVariantMap>
#include <QtQml>

// Holds the shared object server so that it lives as long as the two simulated logs built on it.
struct LogScreensRig::Device {
    std::shared_ptr<Sim::ObjectServer> server;
    std::unique_ptr<Sim::MessageLogDevice> messages;
    std::unique_ptr<Sim::AuditLogDevice> audit;
    QTemporaryDir folder;
};

namespace {

QString runTool(const QString& program, const QStringList& arguments, bool* ok)
{
    QProcess process;
    process.start(program, arguments);
    *ok = process.waitForFinished(30000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

LogScreensRig::LogScreensRig()
    : m_device(std::make_unique<Device>())
{
}

LogScreensRig::~LogScreensRig() = default;

bool LogScreensRig::attach(QObject* simulatedMonitor)
{
    auto* monitor = qobject_cast<SimulatedMonitor*>(simulatedMonitor);
    // A second attach is refused, so the logs are created once, for one server.
    if (!monitor || m_device->server)
        return false;
    m_device->server = monitor->sessionRig().objectServer;
    m_device->messages = std::make_unique<Sim::MessageLogDevice>(m_device->server);
    m_device->audit = std::make_unique<Sim::AuditLogDevice>(m_device->server);
    return true;
}

bool LogScreensRig::addMessage(int code, quint32 operatingTime)
{
    // Codes outside 0 to 0xFFFF are refused before the cast to uint16_t, so 65536 cannot become
    // code 0.
    if (!m_device->messages || code < 0 || code > 0xFFFF)
        return false;
    m_device->messages->add({static_cast<uint16_t>(code), operatingTime});
    return true;
}

bool LogScreensRig::addAuditEvent(int event, int category, int type, quint32 operatingTime)
{
    if (!m_device->audit || event < 0 || event > 0xFFFF || category < 0 || type < 0)
        return false;
    // Returns the audit device's own answer, whereas addMessage reports true for each code it
    // accepts.
    return m_device->audit->add({.event = static_cast<uint16_t>(event),
                                 .category = static_cast<uint16_t>(category),
                                 .type = static_cast<uint16_t>(type),
                                 .operatingTime = operatingTime,
                                 .data = {3, 0}});
}

bool LogScreensRig::setOperatingTime(quint32 seconds)
{
    if (!m_device->server)
        return false;
    Sim::setOperatingTime(*m_device->server, seconds);
    return true;
}

int LogScreensRig::messagePageSelects() const
{
    // -1 tells a test that attach was never called, as distinct from a count of zero.
    return m_device->messages ? static_cast<int>(m_device->messages->pageSelects()) : -1;
}

bool LogScreensRig::fillMessageLog(QObject* messageLogListModel, const QVariantList& entries, quint32 now) const
{
    auto* model = qobject_cast<MessageLogListModel*>(messageLogListModel);
    if (!model)
        return false;
    model->setCurrentTime(now);
    for (const QVariant& entry : entries) {
        const QVariantList pair = entry.toList();
        if (pair.size() != 2)
            return false;
        // Each pair is a code then an operating time; a pair of another size stops the fill and
        // leaves the entries added before it in the model.
        model->addEntry(static_cast<uint16_t>(pair.at(0).toUInt()), pair.at(1).toUInt());
    }
    return true;
}

bool LogScreensRig::fillAuditLog(QObject* auditLogListModel, const QVariantList& events, quint32 now) const
{
    auto* model = qobject_cast<AuditLogListModel*>(auditLogListModel);
    if (!model)
        return false;
    model->setCurrentTime(now);
    for (const QVariant& value : events) {
        const QVariantMap event = value.toMap();
        // Missing keys become 0, false or an empty string through QVariant's conversions; the
        // first and sixth arguments are always 0.
        model->addEvent(0, event.value(QStringLiteral("type")).toUInt(),
                        event.value(QStringLiteral("isNew")).toBool() ? 1u : 0u,
                        event.value(QStringLiteral("name")).toString(), event.value(QStringLiteral("time")).toUInt(), 0,
                        event.value(QStringLiteral("text")).toString());
    }
    return true;
}

QString LogScreensRig::temporaryPath(const QString& name) const { return m_device->folder.filePath(name); }

bool LogScreensRig::fileExists(const QString& path) const { return QFile::exists(path); }

QString LogScreensRig::pdfText(const QString& path) const
{
    bool ok = false;
    // findExecutable gives an empty string when pdftotext is not on the path; the process then
    // fails to start and the result is "<failed>". The "-" argument sends the text to standard
    // output.
    const QString text = runTool(QStandardPaths::findExecutable(QStringLiteral("pdftotext")), {path, QStringLiteral("-")}, &ok);
    return ok ? text : QStringLiteral("<failed>");
}

QStringList LogScreensRig::csvRows(const QString& path) const
{
    bool ok = false;
    // The script reads the file as UTF-8 with ';' as delimiter, and newline='' lets the csv module
    // handle line breaks inside quoted fields.
    const QString rows = runTool(QStandardPaths::findExecutable(QStringLiteral("python3")),
                                 {QStringLiteral("-c"),
                                  QStringLiteral("import csv,sys\n"
                                                 "for r in csv.reader(open(sys.argv[1],newline='',encoding='utf-8'),delimiter=';'):\n"
                                                 "    print('|'.join(r))"),
                                  path},
                                 &ok);
    // SkipEmptyParts drops the final empty line, and also any row that prints as an empty string.
    return ok ? rows.split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

void registerLogScreensTestTypes() { qmlRegisterType<LogScreensRig>("Kivo.Test", 1, 0, "LogScreensRig"); }

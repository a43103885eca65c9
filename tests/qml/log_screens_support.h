#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

// What the log screens' tests need beyond the simulated monitor (QML element LogScreensRig of
// Kivo.Test):
//
//   LogScreensRig { id: logs }
//   logs.attach(monitor)                            // before connecting: both logs on the device
//   logs.addMessage(1, 3990)                        // a message-log entry (code, operating time)
//   logs.addAuditEvent(27, 0, 2, 100)               // event, category, type, operating time
//   logs.setOperatingTime(200000)                   // the device's "now" for both logs
//   logs.fillMessageLog(model, [[70, 100]], 200)    // a model of the program, without a device
//   logs.fillAuditLog(model, [{ ... }], 200)
//   logs.pdfText(file); logs.csvRows(file)          // an export read back by poppler and Python
class LogScreensRig : public QObject {
    Q_OBJECT

public:
    LogScreensRig();
    ~LogScreensRig() override;

    Q_INVOKABLE bool attach(QObject* simulatedMonitor);
    Q_INVOKABLE bool addMessage(int code, quint32 operatingTime);
    Q_INVOKABLE bool addAuditEvent(int event, int category, int type, quint32 operatingTime);
    Q_INVOKABLE bool setOperatingTime(quint32 seconds);
    // Message-log page selects the device took: a fresh read selects every page again.
    Q_INVOKABLE int messagePageSelects() const;

    // entries: [[code, operating time], ...].
    Q_INVOKABLE bool fillMessageLog(QObject* messageLogListModel, const QVariantList& entries, quint32 now) const;
    // events: [{ name, type (0 non-critical, 1 relevant, 2 critical), time, isNew, text }].
    Q_INVOKABLE bool fillAuditLog(QObject* auditLogListModel, const QVariantList& events, quint32 now) const;

    // A file name in a folder of this rig's own, removed with it.
    Q_INVOKABLE QString temporaryPath(const QString& name) const;
    Q_INVOKABLE bool fileExists(const QString& path) const;
    // pdftotext's reading of the document; "<failed>" when it cannot read it.
    Q_INVOKABLE QString pdfText(const QString& path) const;
    // The rows of a semicolon-separated file as Python's csv module reads them, each row's
    // fields joined by "|"; empty when Python cannot read it.
    Q_INVOKABLE QStringList csvRows(const QString& path) const;

private:
    struct Device;
    std::unique_ptr<Device> m_device;
};

void registerLogScreensTestTypes();

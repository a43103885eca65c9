/*
 * Builds device records from QML field maps, saves them with DeviceFile's own writer, deletes them
 * all again and reports the device-data folder. write() checks the two numeric fields before
 * saving and logs a warning for each rejected record.
 */
#include "device_file_support.h"

#include "data/device_file.h"
#include "data/history_id.h"
#include "shell/startup/standard_path.h"

#include <QDebug>
#include <QtQml>

#include <limits>

QString DeviceFileSupport::write(const QVariantMap& fields) const
{
    DeviceFile record;
    record.setId(HistoryId::create().toStdString());
    record.setDeviceName(fields.value(QStringLiteral("deviceName")).toString().toStdString());
    record.setSerialNumber(fields.value(QStringLiteral("serialNumber")).toString().toStdString());

    bool ok = true;
    // A missing code defaults to "0"; text such as "12abc" fails toULongLong and rejects the
    // record.
    const QString code = fields.value(QStringLiteral("deviceTypeCode"), QStringLiteral("0")).toString();
    const qulonglong typeCode = code.toULongLong(&ok);
    if (!ok) {
        qWarning() << "DeviceFileSupport::write(): device type code is no 64-bit number:" << code;
        return {};
    }
    record.setDeviceType(typeCode, fields.value(QStringLiteral("deviceType")).toString().toStdString());

    const qlonglong tag = fields.value(QStringLiteral("safetyTag"), 0).toLongLong(&ok);
    // Accepts 0 to 4294967295; -1 or 4294967296 are rejected instead of being wrapped by the cast
    // below.
    if (!ok || tag < 0 || tag > std::numeric_limits<uint32_t>::max()) {
        qWarning() << "DeviceFileSupport::write(): safety tag out of range:" << fields.value(QStringLiteral("safetyTag"));
        return {};
    }
    record.setSafetyTag(static_cast<uint32_t>(tag));

    // Set only when given, so a missing field keeps the new record's value.
    if (fields.contains(QStringLiteral("dateOfUsage")))
        record.setDateOfUsage(Time::fromMSecsSinceEpoch(fields.value(QStringLiteral("dateOfUsage")).toLongLong()));

    if (!record.save()) {
        qWarning() << "DeviceFileSupport::write(): cannot save into" << folder();
        return {};
    }
    return QString::fromStdString(record.id);
}

bool DeviceFileSupport::removeAll() const
{
    bool allGone = true;
    for (const DeviceFilePtr& record : DeviceFile::readAll())
        allGone = DeviceFile::remove(record->id) && allGone;
    return allGone;
}

QString DeviceFileSupport::folder() const
{
    const std::string_view path = StandardPath::deviceDataPath();
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

void registerDeviceFileSupport()
{
    // One instance, created on the first call and never deleted, so QML always sees the same
    // object.
    static auto* support = new DeviceFileSupport;
    qmlRegisterSingletonInstance("Kivo.Test", 1, 0, "DeviceFiles", support);
}

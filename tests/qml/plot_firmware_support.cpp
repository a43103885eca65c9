/*
 * Gives QML tests access to plot variable models for a given device type code, a generic reader
 * and writer for item-model roles by name, signed firmware packages written into a folder, and the
 * recordings stored for a device. Models created here have this object as their QObject parent.
 * Packages are signed either with the test PKI's zekFw identity or with a separate root.
 */
#include "plot_firmware_support.h"

#include "data/device_file.h"
#include "data/recording_file.h"
#include "session/hub/device_interaction_handler.h"
#include "shell/models/plot_variable_list_model.h"

#include "services/firmware_package.h"
#include "support/test_pki.h"

#include "../app/session/connection/connection_rig.h"

#include <QAbstractItemModel>
#include <QtQml>

namespace {
constexpr uint8_t kCommunicationType = 31;
constexpr uint8_t kSafetyType = 227;
} // namespace

PlotFirmwareFixtures::PlotFirmwareFixtures() = default;
PlotFirmwareFixtures::~PlotFirmwareFixtures() = default;

// The two codes differ in a single hex digit, 6 against 5; plotVariables parses either one as hex.
QString PlotFirmwareFixtures::deviceWithFilters() { return QStringLiteral("0011723061116000"); }
QString PlotFirmwareFixtures::deviceWithoutFilters() { return QStringLiteral("0011723051116000"); }

QObject* PlotFirmwareFixtures::plotVariables(const QString& deviceTypeCode, quint32 roles)
{
    bool ok = false;
    // A string that is not valid hex returns nullptr and creates no model.
    const quint64 code = deviceTypeCode.toULongLong(&ok, 16);
    if (!ok)
        return nullptr;
    // The model is parented to this object, which releases it when the fixtures go away.
    auto* model = new PlotVariableListModel(this);
    model->setDeviceType(code);
    model->setUserRoles(roles);
    return model;
}

namespace {
// Scans roleNames linearly and returns the first role whose Latin-1 name matches; -1 when no role
// has that name.
int roleOf(const QAbstractItemModel& model, const QString& role)
{
    const QHash<int, QByteArray> names = model.roleNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (QString::fromLatin1(it.value()) == role)
            return it.key();
    }
    return -1;
}
} // namespace

QVariant PlotFirmwareFixtures::roleValue(QObject* model, int row, const QString& role) const
{
    const auto* items = qobject_cast<QAbstractItemModel*>(model);
    const int key = items ? roleOf(*items, role) : -1;
    // An invalid QVariant is returned for an unknown role or an object that is not an item model.
    // Rows are always read in column 0.
    return key < 0 ? QVariant() : items->data(items->index(row, 0), key);
}

bool PlotFirmwareFixtures::setRoleValue(QObject* model, int row, const QString& role, const QVariant& value) const
{
    auto* items = qobject_cast<QAbstractItemModel*>(model);
    const int key = items ? roleOf(*items, role) : -1;
    // False for an unknown role or a non-model object; otherwise the model's own setData decides
    // the result.
    return key >= 0 && items->setData(items->index(row, 0), value, key);
}

QUrl PlotFirmwareFixtures::firmwarePackage(const QString& name, const QString& kind, int version, bool foreignSigner)
{
    // An empty URL is returned when the folder is invalid or the kind is neither "ds" nor "fm".
    if (!m_folder.isValid() || (kind != QLatin1String("ds") && kind != QLatin1String("fm")))
        return {};
    const uint8_t type = kind == QLatin1String("ds") ? kCommunicationType : kSafetyType;
    // The foreign root is created once per process, so every foreign-signed package shares the
    // same signer.
    static const TestPki::Identity foreign = TestPki::makeRoot("Foreign firmware signer");
    const TestPki::Identity& signer = foreignSigner ? foreign : ConnectionTest::testPki().zekFw;
    const std::string path = FirmwarePackage::writeSignedPartPackage(m_folder.path().toStdString(), name.toStdString(),
                                                                     type, static_cast<uint32_t>(version), signer);
    return QUrl::fromLocalFile(QString::fromStdString(path));
}

QVariantList PlotFirmwareFixtures::recordingsOf(QObject* deviceInteractionHandler) const
{
    const auto* hub = qobject_cast<DeviceInteractionHandler*>(deviceInteractionHandler);
    // A non-hub object gives an empty list. Otherwise the hub's device id selects which device
    // file is read.
    return hub ? recordingsOfDevice(QString::fromStdString(hub->deviceRecord().deviceId)) : QVariantList();
}

QVariantList PlotFirmwareFixtures::recordingsOfDevice(const QString& deviceId) const
{
    QVariantList found;
    DeviceFile device;
    // An empty id, or a device file that fails to load, gives an empty list.
    if (deviceId.isEmpty() || !device.load(deviceId.toStdString()))
        return found;
    for (const std::string& id : device.recordings) {
        RecordingFile recording;
        // An entry is added even when the recording fails to load. It then has an empty comment
        // and 0 samples, so the list length always matches the device's recording ids.
        const bool read = recording.load(id, RecordingFile::kWithSamples);
        found.append(QVariantMap{
            {QStringLiteral("id"), QString::fromStdString(id)},
            {QStringLiteral("comment"), read ? QString::fromStdString(recording.userComment) : QString()},
            {QStringLiteral("samples"), read ? static_cast<qulonglong>(recording.data.sampleCount()) : 0ull},
        });
    }
    return found;
}

void registerPlotFirmwareTestTypes()
{
    qmlRegisterType<PlotFirmwareFixtures>("Kivo.Test", 1, 0, "PlotFirmwareFixtures");
}

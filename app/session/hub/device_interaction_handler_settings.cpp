// The hub's device settings, safety parameter lists, saved data and access settings: each
// request becomes a task for the interface's navigation, a job for a worker or a queued device
// request. Everything here runs in the GUI thread; the one device request (the custom name)
// posts its outcome back to it.

#include "session/hub/device_interaction_handler.h"
#include "session/hub/device_interaction_callback_gate.h"

#include "data/device_file.h"
#include "data/device_history_list_model.h"
#include "data/history/recent_devices_worker.h"
#include "data/history_id.h"
#include "data/live/data_poll_worker.h"
#include "data/parameter_file.h"
#include "data/parameters/parameter_list_model.h"
#include "data/parameters/parameter_worker.h"
#include "session/connection/connection_worker.h"
#include "setup/device_settings_task.h"
#include "shell/framework/assisted_setup_task.h"
#include "shell/text/secret_text.h"
#include "shell/values/time.h"

#include "link/string_from.h"
#include "objects/network_object.h"
#include "objects/tavo_client.h"
#include "objects/tavo_service.h"
#include "objects/tavo_service_request.h"

#include <QDateTime>
#include <QDebug>
#include <QTimer>

#include <any>
#include <future>
#include <optional>
#include <utility>

namespace {

// The device object that holds the name the user gave the device.
constexpr uint16_t kCustomNameObject = 148;
// Exception codes of the device's refusals that the user is told in words.
constexpr int32_t kRefusedIllegalValue = 4;
// Both codes are compared with the tavoCode of the failing request's error in settingsRefusalText.
// Any other nonzero code is shown through String::From::TavoException.
constexpr int32_t kRefusedAccessDenied = 11;
// What the checksum texts show until a transfer reports its own.
const QString kUnknownCheckSum = QStringLiteral("?\?-?\?-?\?-?\?");

// Why the device did not take a settings save, from the failing request's error.
QString settingsRefusalText(const Result& result)
{
    // Taking std::any_cast by pointer yields null when the result holds another type or nothing,
    // so such a result gets the generic text instead of throwing. An optional that holds no error
    // is treated the same way.
    const auto* error = std::any_cast<std::optional<Vexa::TavoClient::Error>>(&result.value);
    if (!error || !error->has_value())
        return qtTrId("text_device_settings_not_written");
    // A transfer error means the device never answered, so there is no refusal code to read. It is
    // checked before tavoCode for that reason.
    if ((*error)->transfer)
        return qtTrId("text_device_settings_not_answered");
    // Example: tavoCode 11 gives the access-denied text and 4 the illegal-value text. A zero code
    // gets the same generic text as a result without an error. Any other code, such as 7, is named
    // in the placeholder of the code text.
    switch ((*error)->tavoCode) {
    case 0:
        return qtTrId("text_device_settings_not_written");
    case kRefusedAccessDenied:
        return qtTrId("text_device_settings_refused_access_denied");
    case kRefusedIllegalValue:
        return qtTrId("text_device_settings_refused_illegal_value");
    default:
        return qtTrId("text_device_settings_refused_code")
            .arg(QString::fromStdString(String::From::TavoException((*error)->tavoCode)));
    }
}

// Ids that come from the interface must pass HistoryId::isValid before any file is loaded by them.
// The caller string is only the prefix of the warning.
bool isCanonicalId(const QString& id, const char* caller)
{
    if (HistoryId::isValid(id))
        return true;
    qWarning() << caller << "refused: the id is not a UUID";
    return false;
}

} // namespace

// ---- Navigation ----

void DeviceInteractionHandler::settingsFromSourceSelected()
{
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::SELECT_SETTINGS_SOURCE)));
}

void DeviceInteractionHandler::selectSourceInterface()
{
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::SELECT_INTERFACE)));
}

void DeviceInteractionHandler::selectPresecessorDevice()
{
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::SELECT_COMPATIBLE_PREDECESSOR)));
}

void DeviceInteractionHandler::selectSavedDeviceDataAsSource()
{
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::SELECT_SAVED_DEVICE_DATA)));
}

void DeviceInteractionHandler::manualAssistedSetupSelected()
{
    // The three assisted-setup entries differ only in the task kind. Each passes the safety
    // master, the safety tag, the device type and the active range narrowed to uint16_t.
    emit nextTask(QVariant::fromValue(AssistedSetupTask(TaskEnum::SELECT_MANUAL_SETUP, m_safetyMaster, m_record.safetyTag,
                                                        m_record.deviceType, static_cast<uint16_t>(activeRange()))));
}

void DeviceInteractionHandler::automaticAssistedSetupSelected()
{
    emit nextTask(QVariant::fromValue(AssistedSetupTask(TaskEnum::SELECT_AUTOMATIC_SETUP, m_safetyMaster,
                                                        m_record.safetyTag, m_record.deviceType,
                                                        static_cast<uint16_t>(activeRange()))));
}

void DeviceInteractionHandler::expertSetupSelected()
{
    emit nextTask(QVariant::fromValue(AssistedSetupTask(TaskEnum::SELECT_EXPERT_SETUP, m_safetyMaster, m_record.safetyTag,
                                                        m_record.deviceType, static_cast<uint16_t>(activeRange()))));
}

void DeviceInteractionHandler::openExpertSettings()
{
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::DEVICE_SETTINGS_EXPERTS)));
}

// ---- Device settings ----

void DeviceInteractionHandler::openDeviceSettings()
{
    // Without workers that take jobs there is nobody to read the device, so the screen state is
    // left untouched.
    if (!workersTakeJobs())
        return;
    // The worker may answer a request before the next one arrives: a second read would then
    // open a second screen.
    if (m_settingsScreen != SettingsScreen::Closed) {
        qDebug() << "DeviceInteractionHandler::openDeviceSettings(): the screen is already"
                 << (m_settingsScreen == SettingsScreen::Reading ? "being read" : "shown");
        return;
    }
    // Reading is set before the worker is asked, so a second call during the read returns above.
    // Two single-shot connections are armed, and whichever answers first disconnects the other.
    m_settingsScreen = SettingsScreen::Reading;
    armOnce(m_settingsLoadedConnection, &DataPollWorker::deviceSettingsLoaded,
            [this](const SafetyParameters::All& settings) { deviceSettingsLoaded(settings); });
    // A failed load drops the pending load connection, so a late answer cannot open the screen.
    // The state goes back to Closed so that the user can try again.
    armOnce(m_settingsNotLoadedConnection, &DataPollWorker::deviceSettingsNotLoaded, [this] {
        QObject::disconnect(m_settingsLoadedConnection);
        m_settingsScreen = SettingsScreen::Closed;
    });
    m_dataPollWorker->loadDeviceSettings();
}

void DeviceInteractionHandler::deviceSettingsScreenShown(bool shown)
{
    // Only Closed to Shown and Shown to Closed are taken. A report that arrives during Reading is
    // ignored, so the interface cannot end a read in progress and let a second one start.
    if (shown && m_settingsScreen == SettingsScreen::Closed)
        m_settingsScreen = SettingsScreen::Shown;
    else if (!shown && m_settingsScreen == SettingsScreen::Shown)
        m_settingsScreen = SettingsScreen::Closed;
}

void DeviceInteractionHandler::deviceSettingsLoaded(const SafetyParameters::All& settings)
{
    // The failure connection is dropped first, so a later failure report cannot set Closed while
    // the screen is shown.
    QObject::disconnect(m_settingsNotLoadedConnection);
    m_settingsEditor.adoptLoaded(settings);
    m_settingsScreen = SettingsScreen::Shown;
    emit nextTask(QVariant::fromValue(DeviceSettingsTask(m_settingsEditor.deviceSettings(), m_record.deviceType)));
}

// Defaults replace only the edits. The returned task therefore carries the edited settings,
// whereas deviceSettingsLoaded sends the held ones.
QVariant DeviceInteractionHandler::loadDefaultDeviceSettings()
{
    m_settingsEditor.loadDefaults(m_record.deviceType);
    return QVariant::fromValue(DeviceSettingsTask(m_settingsEditor.editedSettings(), m_record.deviceType));
}

// Each setter forwards to the settings editor and returns its answer. Nothing reaches the device
// until saveDeviceSettings.
bool DeviceInteractionHandler::setModbusAdress(int address) { return m_settingsEditor.setModbusAddress(address); }
bool DeviceInteractionHandler::setModbusComSettings(int comSettings)
{
    return m_settingsEditor.setModbusComSettings(comSettings);
}
bool DeviceInteractionHandler::setModbusTermination(int termination)
{
    return m_settingsEditor.setModbusTermination(termination);
}
bool DeviceInteractionHandler::setCurrentRange(int currentRange) { return m_settingsEditor.setCurrentRange(currentRange); }
bool DeviceInteractionHandler::setErrorCurrent(int outputIndex, int errorCurrent)
{
    return m_settingsEditor.setErrorCurrent(outputIndex, errorCurrent);
}
bool DeviceInteractionHandler::setErrorCurrentEnabled(int outputIndex, bool enabled)
{
    return m_settingsEditor.setErrorCurrentEnabled(outputIndex, enabled);
}
bool DeviceInteractionHandler::setOutputVariable(int outputIndex, int typeCode)
{
    return m_settingsEditor.setOutputVariable(outputIndex, typeCode);
}
bool DeviceInteractionHandler::setSignalRange(int outputIndex, double rangeMin, double rangeMax)
{
    return m_settingsEditor.setSignalRange(outputIndex, rangeMin, rangeMax);
}

void DeviceInteractionHandler::saveDeviceSettings()
{
    if (!workersTakeJobs())
        return;
    armOnce(m_settingsSavedConnection, &DataPollWorker::deviceSettingsSaved,
            [this](const Result& result) { deviceSettingsSaved(result); });
    // std::exchange hands the pending name write's shared future to this save and leaves an empty
    // one. A later save then does not wait again for the same name.
    m_dataPollWorker->saveDeviceSettings(m_settingsEditor.deviceSettings(), m_settingsEditor.editedSettings(),
                                         std::exchange(m_pendingNameWrite, {}));
}

void DeviceInteractionHandler::deviceSettingsSaved(const Result& result)
{
    if (result.ok()) {
        // The edits become the held settings only after the device accepted the whole save, and
        // the task that is sent carries them.
        m_settingsEditor.commitSaved();
        emit deviceSettingsSaveFinished(true, QVariant::fromValue(DeviceSettingsTask(
                                                  m_settingsEditor.deviceSettings(), m_record.deviceType)));
        return;
    }
    // The objects written before the refused one were taken: what the device holds now may be
    // neither record. It is read again, and the edits go with the read, so that no value shows
    // as held that the device did not take; the refusal is told once that read has ended.
    if (!workersTakeJobs()) {
        // With no worker nothing can be read again, so the edits are dropped, the last known
        // settings stay and no refusal is reported here.
        m_settingsEditor.discardEdits();
        return;
    }
    // The text, the stage and the flag are set before the read is asked, because
    // explainSettingsRefusal acts on the reports that follow and needs them in place.
    m_settingsRefusal = settingsRefusalText(result);
    m_refusalStage = RefusalStage::SaveReported;
    m_refusalReread = false;
    // This connection only adopts the reread settings into the editor and notes that they came.
    // Unlike openDeviceSettings, it opens no screen.
    armOnce(m_settingsRereadConnection, &DataPollWorker::deviceSettingsLoaded,
            [this](const SafetyParameters::All& settings) {
                m_settingsEditor.adoptLoaded(settings);
                m_refusalReread = true;
            });
    m_dataPollWorker->loadDeviceSettings();
}

// This works through two reports after a refused save. Example: a save refused with code 4 leaves
// SaveReported. The save's own report moves the stage to Rereading and may replace the text. The
// reread's report then ends the refusal, tells the stored text and sends the held settings. The
// first parameter is not used.
void DeviceInteractionHandler::explainSettingsRefusal(bool, const QString& message)
{
    switch (m_refusalStage) {
    case RefusalStage::None:
        // No refused save is pending, so reports of other jobs pass through without effect.
        return;
    case RefusalStage::SaveReported:
        // The save's own report: a reason the worker gave (the device name) is the one told.
        if (!message.isEmpty())
            m_settingsRefusal = message;
        m_refusalStage = RefusalStage::Rereading;
        return;
    case RefusalStage::Rereading:
        break;
    }
    // The read's report: the outcome shown is the refused save, with its reason.
    m_refusalStage = RefusalStage::None;
    QObject::disconnect(m_settingsRereadConnection);
    // The exchange also resets the flag for the next refusal. If the reread brought no settings,
    // the edits go and the last known settings are shown.
    if (!std::exchange(m_refusalReread, false))
        m_settingsEditor.discardEdits(); // not read again: the settings last known
    // The stored text is emptied as it is handed on, so a later refusal cannot show a stale
    // reason.
    setTaskSucceeded(false, std::exchange(m_settingsRefusal, QString()));
    emit deviceSettingsSaveFinished(
        false, QVariant::fromValue(DeviceSettingsTask(m_settingsEditor.deviceSettings(), m_record.deviceType)));
}

// ---- Safety parameter lists ----

bool DeviceInteractionHandler::deviceHasRange(int range, const char* caller) const
{
    // A range must exist on the device and also fit SafetyParameters::RangeCount. Example: with
    // numberOfRanges() at 2, ranges 0 and 1 pass, while 2 and -1 are refused.
    if (range >= 0 && range < numberOfRanges() && range < SafetyParameters::RangeCount)
        return true;
    qDebug() << caller << "refused: the device has no range" << range;
    return false;
}

bool DeviceInteractionHandler::fillParameterList(ParameterListModel* model, int range)
{
    // true only means the job was handed to the parameter worker. The values arrive in the model
    // later.
    if (!model || !workersTakeJobs() || !deviceHasRange(range, "DeviceInteractionHandler::fillParameterList():"))
        return false;
    m_parameterWorker->loadValues(model, range);
    return true;
}

bool DeviceInteractionHandler::loadParameter(ParameterListModel* model, int index, int range)
{
    if (!model || !workersTakeJobs() || !deviceHasRange(range, "DeviceInteractionHandler::loadParameter():"))
        return false;
    m_parameterWorker->loadValue(model, index, range);
    return true;
}

bool DeviceInteractionHandler::saveParameterChanges(ParameterListModel* model, int range)
{
    if (!model || !workersTakeJobs() || !deviceHasRange(range, "DeviceInteractionHandler::saveParameterChanges():"))
        return false;
    m_parameterWorker->saveChanges(model, range);
    return true;
}

void DeviceInteractionHandler::selectFM(int fm)
{
    // Choosing is refused until the hub is initialized, with no log and no return value.
    if (isInitialized() && workersTakeJobs())
        m_parameterWorker->selectFM(fm);
}

// ---- Saved data ----

bool DeviceInteractionHandler::saveAllSettings(QString comment, QVariantMap selectedGroups, QUrl reportFileName)
{
    if (!workersTakeJobs())
        return false;
    // A report goes to a local file only; any other target is refused before anything is read.
    QString reportPath;
    // An empty URL means no report is wanted, and reportPath stays empty for the worker.
    if (!reportFileName.isEmpty()) {
        if (!reportFileName.isLocalFile()) {
            qWarning() << "DeviceInteractionHandler::saveAllSettings(): refused, the report target is no local file";
            emit newLogMessage(QStringLiteral("The report can only be written to a local file"));
            return false;
        }
        reportPath = reportFileName.toLocalFile();
    }
    auto deviceFile = std::make_shared<DeviceFile>();
    // A device without a history file gets a new one filled from the session's record. A loaded
    // file keeps its stored fields, and only the selected groups and the usage date are changed.
    if (!deviceFile->load(m_record.deviceId)) {
        deviceFile->setId(m_record.deviceId);
        deviceFile->setDeviceName(m_customName.toStdString());
        deviceFile->setDeviceType(m_record.deviceType, m_record.deviceName);
        deviceFile->setSerialNumber(m_record.serialNumber);
        deviceFile->setSafetyTag(m_record.safetyTag);
    }
    deviceFile->setSelectedGroups(selectedGroups);
    deviceFile->setDateOfUsage(Time::now());
    // The file, the comment and the path move into the worker's job. Nothing here touches them
    // afterwards.
    m_parameterWorker->saveAllToFile(std::move(deviceFile), std::move(comment), reportPath);
    return true;
}

void DeviceInteractionHandler::resetTransferDisplay()
{
    // Progress goes to zero and both checksums to the placeholder. parameterTransferChanged tells
    // the interface once for all fields.
    m_transferProgress = 0;
    m_readbackProgress = 0;
    m_checkSumCalc = kUnknownCheckSum;
    m_checkSumRead = kUnknownCheckSum;
    m_parameterTransferError.clear();
    emit parameterTransferChanged();
}

void DeviceInteractionHandler::restoreSettingsFrom(QString uuid)
{
    // The display is cleared before the id is checked, so a refused id or a missing file never
    // leaves old progress on the screen.
    resetTransferDisplay();
    if (!isCanonicalId(uuid, "DeviceInteractionHandler::restoreSettingsFrom():") || !workersTakeJobs())
        return;
    ParameterFile file;
    if (!file.load(uuid.toStdString()))
        return;
    // restoreFromFiles answers at once with a Result, and only success opens the write screen. The
    // device id comes from the parameter file itself.
    const Result result =
        m_parameterWorker->restoreFromFiles(QString::fromStdString(file.deviceId()), uuid, QString());
    if (result.ok())
        emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::WRITE_SETTINGS)));
}

void DeviceInteractionHandler::loadSavedParameterList(QString deviceUUID)
{
    if (!isCanonicalId(deviceUUID, "DeviceInteractionHandler::loadSavedParameterList():"))
        return;
    DeviceFile device;
    if (!device.load(deviceUUID.toStdString()))
        return;
    // The list model is made once and cleared on each call, so it stays the same object across
    // calls.
    if (m_parameterSets)
        m_parameterSets->clear();
    else
        m_parameterSets = new DeviceHistoryListModel(this);
    // Sets whose files do not load are skipped without a log. The list opens even when none of
    // them loads.
    for (const std::string& id : device.parameters) {
        ParameterFile set;
        if (!set.load(id))
            continue;
        m_parameterSets->addParameterSet(
            QString::fromStdString(set.id()), QString::fromStdString(set.displayName()),
            QDateTime::fromMSecsSinceEpoch(set.date().time_since_epoch().count(), Qt::UTC));
    }
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::HISTORY_LIST_DEVICE_DATA)));
}

void DeviceInteractionHandler::loadSavedParameter(QString uuid)
{
    if (!isCanonicalId(uuid, "DeviceInteractionHandler::loadSavedParameter():"))
        return;
    ParameterFile file;
    if (!file.load(uuid.toStdString()))
        return;
    // The chosen set goes into the parameter list before the approval screen opens.
    m_parameterList->setParameterSet(file);
    emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::APPROVE_SETTINGS)));
}

DeviceHistoryListModel* DeviceInteractionHandler::historyListModel()
{
    // The worker and the model are made on the first call only. The model is returned empty and
    // fills as newDeviceListEntry arrives after the queued updateDeviceList.
    if (m_deviceHistory)
        return m_deviceHistory;
    m_recentDevicesWorker = new RecentDevicesWorker();
    addWorker(m_recentDevicesWorker);
    m_deviceHistory = new DeviceHistoryListModel(this);
    connect(m_recentDevicesWorker, &RecentDevicesWorker::newDeviceListEntry, m_deviceHistory,
            &DeviceHistoryListModel::addEntry);
    QTimer::singleShot(0, m_recentDevicesWorker, &RecentDevicesWorker::updateDeviceList);
    return m_deviceHistory;
}

void DeviceInteractionHandler::setCustomName(QString name)
{
    // Only the latest name is the one a following save waits for.
    m_pendingNameWrite = {};
    // An unchanged name leaves the pending write empty, so a following save has nothing to wait
    // for.
    if (name == m_customName)
        return;
    std::promise<Result> outcome;
    // The future is stored before any check can fail, so the next save always gets an outcome for
    // this name. A failure below settles it at once.
    m_pendingNameWrite = outcome.get_future().share();
    const std::shared_ptr<Vexa::NetworkObject> object =
        m_service && m_dataMap ? Vexa::NetworkObject::Create(kCustomNameObject, m_dataMap) : nullptr;
    if (!object || !object->isValid()) {
        qDebug() << "DeviceInteractionHandler::setCustomName(): no device to name";
        outcome.set_value(Result::failure());
        return;
    }
    const std::string text = name.toStdString();
    // A name the object cannot hold settles the future as a failure, and no request is sent.
    if (!object->from(text)) {
        qDebug() << "DeviceInteractionHandler::setCustomName(): the name does not fit the device";
        outcome.set_value(Result::failure());
        return;
    }
    // A request that runs again reports each run; the save waits for the first.
    struct Outcome {
        std::promise<Result> promise;
        bool settled = false;
    };
    auto shared = std::make_shared<Outcome>();
    shared->promise = std::move(outcome);
    Vexa::TavoServiceRequest request = Vexa::TavoServiceRequest::Write({object});
    // Service thread: the name becomes the hub's in the GUI thread.
    request.whenReady([gate = m_gate, name, shared](Result result, const Vexa::NetworkObjectList&) {
        const bool written = result.ok();
        // The first run settles the save's outcome whether it succeeded or not. Later runs only
        // pass a successful name on.
        if (!std::exchange(shared->settled, true))
            shared->promise.set_value(std::move(result));
        if (!written)
            return;
        gate->call([&](DeviceInteractionHandler& hub) {
            // The queued call moves the change into the hub's thread, where m_customName and the
            // signal belong. The name is captured by value so it outlives this callback.
            QMetaObject::invokeMethod(
                &hub,
                [&hub, name] {
                    hub.m_customName = name;
                    emit hub.customNameChanged();
                },
                Qt::QueuedConnection);
        });
    });
    // The outcome comes back in the service thread, where whenReady runs.
    m_service->scheduleRequest(std::move(request));
}

// ---- Access settings and user management ----

void DeviceInteractionHandler::openAccessManagement()
{
    // The login manager keeps this action until the user holds the security administrator's role.
    // workersTakeJobs is checked when it runs, which may be later than this call.
    m_loginManager.onBecameAdmin([this] {
        if (!workersTakeJobs())
            return;
        armOnce(m_accessLoadedConnection, &DataPollWorker::accessSettingsLoaded,
                [this](bool technicianIsProtected, bool technicianHasPassword, bool safetyExpertIsProtected,
                       bool safetyExpertHasPassword, bool bluetoothIsEnabled, uint16_t passwordLength) {
                    accessSettingsLoaded(technicianIsProtected, technicianHasPassword, safetyExpertIsProtected,
                                         safetyExpertHasPassword, bluetoothIsEnabled, passwordLength);
                });
        m_dataPollWorker->readAccessSettings();
    });
    m_loginManager.requestSecurityAdmin();
}

void DeviceInteractionHandler::accessSettingsLoaded(bool technicianIsProtected, bool technicianHasPassword,
                                                    bool safetyExpertIsProtected, bool safetyExpertHasPassword,
                                                    bool bluetoothIsEnabled, uint16_t passwordLength)
{
    // Only the password length is new; the roles, status and expiry are passed back as they are.
    m_user.setProfile(m_user.userRoles(), m_user.authenticationStatus(), m_user.userPasswordExpiry(), passwordLength);
    emit userProfileChanged();
    emit nextTask(QVariant::fromValue(NonSecureUserManagementTask(technicianIsProtected, technicianHasPassword,
                                                                  safetyExpertIsProtected, safetyExpertHasPassword,
                                                                  bluetoothIsEnabled)));
}

void DeviceInteractionHandler::openUserManagement()
{
    m_loginManager.onBecameAdmin([this] { emit nextTask(QVariant::fromValue(BaseTask(TaskEnum::USER_MANAGEMENT))); });
    m_loginManager.requestSecurityAdmin();
}

void DeviceInteractionHandler::saveAccessSettings(bool technicianIsProtected, bool safetyExpertIsProtected,
                                                  QString newTechnicianPassword, QString newSafetyExpertPassword,
                                                  QString newAdminPassword, bool bluetoothIsEnabled)
{
    if (!workersTakeJobs())
        return;
    UserManagement::NonSecureSettings settings;
    settings.technicianIsProtected = technicianIsProtected;
    settings.technicianHasPassword = technicianIsProtected;
    settings.safetyExpertIsProtected = safetyExpertIsProtected;
    settings.safetyExpertHasPassword = safetyExpertIsProtected;
    settings.bluetoothIsEnabled = bluetoothIsEnabled;
    // The job takes these copies over and overwrites them when it is done with them.
    const auto takePassword = [](std::optional<std::string>& target, const QString& password) {
        if (!password.isEmpty())
            assignUtf8Secret(target.emplace(), password);
    };
    takePassword(settings.newTechnicianPassword, newTechnicianPassword);
    takePassword(settings.newSafetyExpertPassword, newSafetyExpertPassword);
    takePassword(settings.newAdminPassword, newAdminPassword);
    // After a successful save the connection worker reads the user roles again. The outcome is
    // told in either case.
    armOnce(m_accessSavedConnection, &DataPollWorker::accessSettingsSaved, [this](bool success) {
        if (success && workersTakeJobs())
            m_connectionWorker->updateUserRoles();
        emit nonSecureUserSettingsSaved(success);
    });
    m_dataPollWorker->saveAccessSettings(settings);
}

void DeviceInteractionHandler::resetAccessSettings()
{
    if (!workersTakeJobs())
        return;
    // The single-shot connection is armed before the job is asked, so its answer cannot arrive
    // unheard.
    armOnce(m_accessResetConnection, &DataPollWorker::accessSettingsReset,
            [this](bool success) { emit accessSettingsReset(success); });
    m_dataPollWorker->resetAccessSettings();
}

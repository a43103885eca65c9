#pragma once

// The device-interaction hub (QML "Handler.DeviceInteraction" 1.0): the controller of one
// device session, created by the device-interaction stage and initialised with the task the
// connection stage handed on after the login. Every device screen talks to it.
//
// It owns the session objects (request service, safety gateway and master, user manager), the
// one service thread that runs the request service, and the session's workers (connection,
// parameters, data poll, watchdog, audit log), which live in the shared worker thread. It
// keeps the live device state and the user session in two plain members and forwards its
// properties to them; the login manager decides how the user gets a role.
//
// Threads: everything here runs in the GUI thread except the library callbacks registered in
// init, which run in the service thread (or the worker thread) and only emit signals or post
// to the hub. The GUI thread never waits on the device, with one bounded exception:
// disconnect waits for the service thread, for at most disconnectTimeout().
//
// The sources are split by feature: lifecycle and wiring (device_interaction_handler.cpp),
// live device state (…_live.cpp), user session (…_user.cpp), plots, recordings and logs
// (…_plots.cpp), device settings (…_settings.cpp) and firmware files and the service area
// (…_service.cpp).

#include "session/connected_device_info.h"
#include "session/device_interaction_task.h"
#include "session/hub/device_settings_editor.h"
#include "session/hub/firmware_selection.h"
#include "session/hub/live_device_state.h"
#include "session/hub/login_manager.h"
#include "session/hub/plot_selection.h"
#include "session/hub/user_session.h"
#include "session/users/user_management_task.h" // UserManager* as an opaque pointer
#include "shell/framework/base_handler.h"
#include "shell/framework/promise_ref.h"
#include "shell/models/audit_log_list_model.h"
#include "shell/models/message_log_list_model.h"
#include "shell/models/plot_variable_list_model.h"
#include "shell/values/time.h"

#include "shell/live/plot_buffer.h"

#include "extern/secure_client/zek_payload.h"
#include "link/authenticator.h"
#include "link/login_result.h"
#include "link/result.h"
#include "objects/device_type.h"
#include "objects/tavo_service.h"
#include "services/user_management.h"

#include <QDateTime>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>

class AuditLogWorker;
class ConnectionWorker;
class DataPollWorker;
class DeviceFile;
class GenericWorker;
class MessageCountListModel;
class DeviceHistoryListModel;
class ParameterListModel;
class ParameterWorker;
class QThread;
class QTimer;
class RecentDevicesWorker;
class SafetyGateway;
class SafetyMaster;
class UserManager;
class WatchDogWorker;
struct DeviceInteractionCallbackGate;

namespace Vexa {
class Connection;
class DataMap;
class TavoClient;
class TavoService;
} // namespace Vexa

class DeviceInteractionHandler : public BaseHandler {
    Q_OBJECT
    Q_MOC_INCLUDE("data/device_history_list_model.h")
    Q_MOC_INCLUDE("data/parameters/parameter_list_model.h")
    // Lifecycle.
    Q_PROPERTY(bool isConnecting READ isConnecting NOTIFY isConnectingChanged)
    Q_PROPERTY(bool isConnected READ isConnected NOTIFY isConnectedChanged)
    Q_PROPERTY(bool firstConnection READ firstConnection NOTIFY firstConnectChanged)
    // The user cancelled the connection (cancelConnection): the session ends, and the interface
    // says why once it has left the hub.
    Q_PROPERTY(bool connectionCancelled READ connectionCancelled NOTIFY connectionCancelledChanged)
    Q_PROPERTY(quint64 communicationErrorCount READ communicationErrorCount NOTIFY commErrorChanged)
    Q_PROPERTY(QString customName READ customName NOTIFY customNameChanged)

    // Live device state.
    // A live value the device has not reported is unknown, never 0: its known flag is false,
    // a temperature is NaN and a time text empty (live_device_state.h).
    Q_PROPERTY(bool isFlameOn READ isFlameOn NOTIFY deviceStateChanged)
    Q_PROPERTY(bool flameStateKnown READ flameStateKnown NOTIFY deviceStateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY deviceStateChanged)
    Q_PROPERTY(bool hasWarning READ hasWarning NOTIFY deviceStateChanged)
    Q_PROPERTY(bool hasInformation READ hasInformation NOTIFY deviceStateChanged)
    Q_PROPERTY(int startAtStateTab READ startAtStateTab NOTIFY isConnectedChanged)
    Q_PROPERTY(QString operationMode READ operationMode NOTIFY deviceStateChanged)
    Q_PROPERTY(int operationModeNumber READ operationModeNumber NOTIFY deviceStateChanged)
    Q_PROPERTY(QString operatingTime READ operatingTime NOTIFY operatingTimeChanged)
    Q_PROPERTY(QString operatingTimeSec READ operatingTimeSec NOTIFY operatingTimeChanged)
    Q_PROPERTY(QString utcTime READ utcTime NOTIFY operatingTimeChanged)
    Q_PROPERTY(QString timeSinceReset READ timeSinceReset NOTIFY operatingTimeChanged)
    Q_PROPERTY(QString timeFlameOn READ timeFlameOn NOTIFY operatingTimeChanged)
    Q_PROPERTY(QString timeFlameOff READ timeFlameOff NOTIFY operatingTimeChanged)
    Q_PROPERTY(QString singleChannelCountDown READ singleChannelCountDown NOTIFY operatingTimeChanged)
    Q_PROPERTY(int deviceHealth READ deviceHealth NOTIFY deviceHealthChanged)
    Q_PROPERTY(quint32 relaisSwitchCycles READ relaisSwitchCycles NOTIFY relaisSwitchCyclesChanged)
    Q_PROPERTY(bool relaisSwitchCyclesKnown READ relaisSwitchCyclesKnown NOTIFY relaisSwitchCyclesChanged)
    Q_PROPERTY(float deviceTemperature READ deviceTemperature NOTIFY deviceTemperatureChanged)
    Q_PROPERTY(float deviceTemperatureMax READ deviceTemperatureMax NOTIFY deviceTemperatureChanged)
    Q_PROPERTY(QStringList messagesInformation READ messagesInformation NOTIFY messagesChanged)
    Q_PROPERTY(QStringList messagesWarning READ messagesWarning NOTIFY messagesChanged)
    Q_PROPERTY(QStringList messagesSimpleError READ messagesSimpleError NOTIFY messagesChanged)
    Q_PROPERTY(QStringList messagesCriticalError READ messagesCriticalError NOTIFY messagesChanged)
    Q_PROPERTY(bool messagesKnown READ messagesKnown NOTIFY messagesChanged)
    Q_PROPERTY(bool internalComIsActive READ internalComIsActive NOTIFY messagesChanged)
    Q_PROPERTY(quint32 currentIntensity READ currentIntensity NOTIFY currentIntensityChanged)
    Q_PROPERTY(bool currentIntensityKnown READ currentIntensityKnown NOTIFY currentIntensityChanged)
    // The live values stopped updating while the state is polled: the last poll could not read
    // the device, or none came within liveValuesFreshness().
    Q_PROPERTY(bool liveValuesStale READ liveValuesStale NOTIFY liveValuesStaleChanged)
    Q_PROPERTY(QVariantMap safetySettings READ safetySettings NOTIFY safetySettingsChanged)
    Q_PROPERTY(int activeRange READ activeRange NOTIFY activeRangeChanged)
    Q_PROPERTY(bool needsDeviceRepairConfirmation READ needsDeviceRepairConfirmation NOTIFY
                   needsDeviceRepairConfirmationChanged)
    Q_PROPERTY(QString safetyTag READ safetyTag NOTIFY safetyTagChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY deviceTypeChanged)
    Q_PROPERTY(bool isSecurityCertified READ isSecurityCertified NOTIFY deviceTypeChanged)
    Q_PROPERTY(bool hasUISensor READ hasUISensor NOTIFY deviceTypeChanged)
    Q_PROPERTY(bool hasUVFilter READ hasUVFilter NOTIFY deviceTypeChanged)
    Q_PROPERTY(bool hasIRFilter READ hasIRFilter NOTIFY deviceTypeChanged)
    Q_PROPERTY(int numberOfRanges READ numberOfRanges NOTIFY deviceTypeChanged)
    Q_PROPERTY(int numberOfOutputs READ numberOfOutputs NOTIFY deviceTypeChanged)
    Q_PROPERTY(bool hasBLE READ hasBLE NOTIFY deviceTypeChanged)
    Q_PROPERTY(bool hasAutoLearn READ hasAutoLearn NOTIFY deviceTypeChanged)
    Q_PROPERTY(bool hasHarmonicDetection READ hasHarmonicDetection NOTIFY deviceTypeChanged)
    Q_PROPERTY(bool hasThresholds READ hasThresholds NOTIFY deviceTypeChanged)

    // User session.
    Q_PROPERTY(bool userIsUserAccount READ userIsUserAccount NOTIFY userProfileChanged)
    Q_PROPERTY(int userSystemAccount READ userSystemAccount NOTIFY userProfileChanged)
    Q_PROPERTY(QString userName READ userName NOTIFY userProfileChanged)
    Q_PROPERTY(quint32 userRoles READ userRoles NOTIFY userProfileChanged)
    Q_PROPERTY(quint32 userPasswordExpiry READ userPasswordExpiry NOTIFY userProfileChanged)
    Q_PROPERTY(int userPasswordError READ userPasswordError NOTIFY userProfileChanged)
    Q_PROPERTY(int userMinPasswordLength READ userMinPasswordLength NOTIFY userProfileChanged)
    Q_PROPERTY(bool userHasPassword READ userHasPassword NOTIFY userProfileChanged)
    Q_PROPERTY(bool userHasToken READ userHasToken NOTIFY userProfileChanged)
    Q_PROPERTY(int userPasswordSetStatus READ userPasswordSetStatus NOTIFY userPasswordChangeStatusChanged)
    // What the user must hear of the last login: that it failed and who is logged in now;
    // empty once confirmed, after a login that succeeded and after one the user declined.
    Q_PROPERTY(QString loginNotice READ loginNotice NOTIFY loginNoticeChanged)
    Q_PROPERTY(quint32 userEffectiveRoles READ userEffectiveRoles NOTIFY userRolesChanged)
    Q_PROPERTY(bool userIsOperator READ userIsOperator NOTIFY userRolesChanged)
    Q_PROPERTY(bool userIsTechnician READ userIsTechnician NOTIFY userRolesChanged)
    Q_PROPERTY(bool userIsManufacturer READ userIsManufacturer NOTIFY userRolesChanged)
    Q_PROPERTY(bool userIsSecurityAdmin READ userIsSecurityAdmin NOTIFY userRolesChanged)
    Q_PROPERTY(bool userIsSafetyExpert READ userIsSafetyExpert NOTIFY userRolesChanged)
    Q_PROPERTY(bool userIsOrvanService READ userIsOrvanService NOTIFY userRolesChanged)
    Q_PROPERTY(bool userCanLoginAsAdmin READ userCanLoginAsAdmin NOTIFY isConnectedChanged)
    Q_PROPERTY(bool userCanLoginAsManufacturer READ userCanLoginAsManufacturer NOTIFY isConnectedChanged)

    // Plots, recordings, message log and audit log: the models live as long as the hub.
    Q_PROPERTY(PlotVariableListModel* plotVariables READ plotVariableListModel NOTIFY plotVariablesChanged)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged)
    // A recording whose rows are neither saved nor discarded: the interface asks before the
    // session (or the plot) ends.
    Q_PROPERTY(bool hasUnsavedRecording READ hasUnsavedRecording NOTIFY unsavedRecordingChanged)
    // Why the last recording did not start or ended on its own, for the user; empty while one
    // runs and after the user stopped it.
    Q_PROPERTY(QString recordingEndReason READ recordingEndReason NOTIFY recordingEndReasonChanged)
    // A running recording got no sample within liveValuesFreshness().
    Q_PROPERTY(bool plotValuesStale READ plotValuesStale NOTIFY plotValuesStaleChanged)
    Q_PROPERTY(MessageLogListModel* messageLogModel READ messageLogListModel NOTIFY messageLogModelChanged)
    Q_PROPERTY(AuditLogListModel* auditLogModel READ auditLogListModel NOTIFY auditLogModelChanged)

    // Device settings, parameters, saved data and access settings.
    Q_PROPERTY(int transferProgress READ transferProgress NOTIFY parameterTransferChanged)
    Q_PROPERTY(int readbackProgress READ readbackProgress NOTIFY parameterTransferChanged)
    Q_PROPERTY(QString checkSumCalc READ checkSumCalc NOTIFY parameterTransferChanged)
    Q_PROPERTY(QString checkSumRead READ checkSumRead NOTIFY parameterTransferChanged)
    // Why the last restore failed, for the user; empty while it runs and after a success.
    Q_PROPERTY(QString parameterTransferError READ parameterTransferError NOTIFY parameterTransferChanged)

    // Firmware files and the service area.
    Q_PROPERTY(QVariantMap firmwareInfoDS READ firmwareInfoDS NOTIFY firmwareInfoChanged)
    Q_PROPERTY(QVariantMap firmwareInfoFM READ firmwareInfoFM NOTIFY firmwareInfoChanged)
    Q_PROPERTY(bool userCanDoFirmwareUpdate READ userCanDoFirmwareUpdate NOTIFY isConnectedChanged)
    Q_PROPERTY(bool appCanDoFirmwareUpdate READ appCanDoFirmwareUpdate CONSTANT)

public:
    // How long the live values count as current without a state poll that read the device:
    // some polls, and the slowest link's answer.
    static constexpr std::chrono::milliseconds kDefaultLiveValuesFreshness{3000};
    // How long disconnect waits for the service thread by default.
    static constexpr std::chrono::milliseconds kDefaultDisconnectTimeout{5000};
    // How long init waits for the service loop to come up.
    static constexpr std::chrono::milliseconds kServiceStartTimeout{2000};

    explicit DeviceInteractionHandler(QObject* parent = nullptr);
    ~DeviceInteractionHandler() override;

    // Set-up by the owner (and tests) before init.
    void setDisconnectTimeout(std::chrono::milliseconds timeout) { m_disconnectTimeout = timeout; }
    std::chrono::milliseconds disconnectTimeout() const { return m_disconnectTimeout; }
    // Runs on the new connection worker in init, before it is moved to the worker thread.
    void setConnectionWorkerSetup(std::function<void(ConnectionWorker&)> setup) { m_workerSetup = std::move(setup); }
    // Clock and retry pause of the request service that init creates.
    void setServiceTiming(Vexa::TavoService::Timing timing) { m_serviceTiming = std::move(timing); }
    // How the data-poll worker that init creates sleeps between the steps of a device job
    // (empty: the worker thread sleeps).
    void setDataPollPause(std::function<void(std::chrono::milliseconds)> pause) { m_dataPollPause = std::move(pause); }
    // How long the live values count as current after the last state poll that read the device.
    void setLiveValuesFreshness(std::chrono::milliseconds limit) { m_liveFreshness = limit; }
    std::chrono::milliseconds liveValuesFreshness() const { return m_liveFreshness; }
    // Where that worker reads the time (sample times, recording dates) and how it re-arms its
    // plot and state polls (empty: the system clock and timers of the worker); the schedule is
    // called in the worker thread.
    void setDataPollClock(std::function<Time::Point()> now,
                          std::function<void(std::chrono::milliseconds, std::function<void()>)> schedule)
    {
        m_dataPollNow = std::move(now);
        m_dataPollSchedule = std::move(schedule);
    }

    // The session's parts, for the owner and tests (null before init).
    ConnectionWorker* connectionWorker() const { return m_connectionWorker; }
    DataPollWorker* dataPollWorker() const { return m_dataPollWorker; }
    WatchDogWorker* watchDogWorker() const { return m_watchDogWorker; }
    std::shared_ptr<Vexa::TavoService> requestService() const { return m_service; }
    bool isServiceRunning() const;
    const ConnectedDeviceInfo& deviceRecord() const { return m_record; }
    const LoginManager& loginManager() const { return m_loginManager; }

    PlotVariableListModel* plotVariableListModel() const { return m_plotVariables; }
    Q_INVOKABLE ParameterListModel* parameterListModel() const { return m_parameterList; }
    AuditLogListModel* auditLogListModel() const { return m_auditLog; }
    MessageLogListModel* messageLogListModel() const { return m_messageLog; }

    // ---- Lifecycle ----
    // Sets up the session; refused (false) when the task is not valid or the hub already runs
    // a session.
    Q_INVOKABLE bool init(DeviceInteractionTask task);
    // Ends the session: open login questions are cancelled, the request service is stopped
    // and its thread waited for (at most disconnectTimeout()), the device's secure session is
    // closed (unless the link is lost, the service did not stop, or a firmware update took the
    // session over), then every worker shuts down.
    // False when the service thread did not stop in time (it is then left to end on its own).
    Q_INVOKABLE bool disconnect();
    // Abandons the connection: a login attempt that runs is asked to stop, then the session
    // ends as by disconnect(), and connectionCancelled turns true.
    Q_INVOKABLE void cancelConnection();
    Q_INVOKABLE void setGatewayLegacyMode(bool enabled);
    Q_INVOKABLE UserManager* userManager() const { return m_userManager.get(); }

    bool isConnecting() const { return m_isConnecting; }
    bool isConnected() const { return m_isConnected; }
    bool firstConnection() const { return m_record.isNewDevice; }
    bool connectionCancelled() const { return m_connectionCancelled; }
    quint64 communicationErrorCount() const { return m_communicationErrorCount; }
    QString customName() const { return m_customName; }

    // ---- Live device state (device_interaction_handler_live.cpp) ----
    Q_INVOKABLE void pollStatesStart();
    Q_INVOKABLE void pollStatesStop();
    // Refused (false) for a range the device does not have or while its internal
    // communication fails.
    Q_INVOKABLE bool readDeviceSettings(int range);

    bool isFlameOn() const;
    bool flameStateKnown() const;
    bool hasError() const;
    bool hasWarning() const;
    bool hasInformation() const;
    int startAtStateTab() const;
    QString operationMode() const;
    int operationModeNumber() const;
    QString operatingTime() const;
    QString operatingTimeSec() const;
    QString utcTime() const;
    QString timeSinceReset() const;
    QString timeFlameOn() const;
    QString timeFlameOff() const;
    QString singleChannelCountDown() const;
    int deviceHealth() const;
    quint32 relaisSwitchCycles() const;
    bool relaisSwitchCyclesKnown() const;
    float deviceTemperature() const;
    float deviceTemperatureMax() const;
    QStringList messagesInformation() const;
    QStringList messagesWarning() const;
    QStringList messagesSimpleError() const;
    QStringList messagesCriticalError() const;
    bool messagesKnown() const;
    bool internalComIsActive() const;
    quint32 currentIntensity() const;
    bool currentIntensityKnown() const;
    bool liveValuesStale() const;
    QVariantMap safetySettings() const;
    int activeRange() const;
    bool needsDeviceRepairConfirmation() const;
    QString safetyTag() const;
    QString deviceName() const;
    bool isSecurityCertified() const;
    bool hasUISensor() const;
    bool hasUVFilter() const;
    bool hasIRFilter() const;
    int numberOfRanges() const;
    int numberOfOutputs() const;
    bool hasBLE() const;
    bool hasAutoLearn() const;
    bool hasHarmonicDetection() const;
    bool hasThresholds() const;

    // ---- User session (device_interaction_handler_user.cpp) ----
    Q_INVOKABLE void accquireRoleOperator();
    Q_INVOKABLE void accquireRoleTechnician();
    Q_INVOKABLE void accquireRoleSafetyExpert();
    Q_INVOKABLE void accquireRoleSecurityAdmin();
    Q_INVOKABLE void accquireRoleByToken();
    Q_INVOKABLE void openUserProfile();
    Q_INVOKABLE void checkUserPassword(QString password, QString passwordRepeated);
    // False (nothing sent) when the password fails the rules.
    Q_INVOKABLE bool changeUserPassword(QString password, QString passwordRepeated);
    Q_INVOKABLE bool setupAdminAccount(QString accountName, QString password);
    Q_INVOKABLE bool recoverAdminLogin(QString recoveryPassword, QString newAdminPassword);
    Q_INVOKABLE bool userCanDoRecovery(QString userName) const;
    Q_INVOKABLE void logout();
    // The user has read the login notice.
    Q_INVOKABLE void confirmLoginNotice();
    Q_INVOKABLE void cancelPairing();
    Q_INVOKABLE void removeBlePairing();
    Q_INVOKABLE bool tokenIsPresent();
    Q_INVOKABLE QVariantMap checkTokenCertificate();

    bool userIsUserAccount() const;
    int userSystemAccount() const;
    QString userName() const;
    quint32 userRoles() const;
    quint32 userPasswordExpiry() const;
    int userPasswordError() const;
    int userMinPasswordLength() const;
    bool userHasPassword() const;
    bool userHasToken() const;
    int userPasswordSetStatus() const;
    QString loginNotice() const { return m_loginNotice; }
    quint32 userEffectiveRoles() const;
    bool userIsOperator() const;
    bool userIsTechnician() const;
    bool userIsManufacturer() const;
    bool userIsSecurityAdmin() const;
    bool userIsSafetyExpert() const;
    bool userIsOrvanService() const;
    bool userCanLoginAsAdmin() const;
    bool userCanLoginAsManufacturer() const;

    // ---- Plots, recordings, message log and audit log (device_interaction_handler_plots.cpp) ----
    // Hands the selected (display) and enabled (recording) variables to the poll worker, then
    // announces the plot screen once the worker is ready. False, nothing handed on, while a
    // recording runs: its rows keep the columns it started with.
    Q_INVOKABLE bool plotVariablesSelected();
    // Starts plot polling with fresh buffer columns; false (nothing started) without a selected
    // variable or session, the reason in recordingEndReason, and while the last recording is
    // neither saved nor discarded.
    Q_INVOKABLE bool startRecording();
    // From startRecording until stopRecording, disconnect or the run's own end (a run that
    // did not start ends so too).
    bool isRecording() const { return m_recording; }
    bool hasUnsavedRecording() const { return m_unsavedRecording; }
    QString recordingEndReason() const { return m_recordingEndReason; }
    bool plotValuesStale() const { return m_plotValuesStale; }
    Q_INVOKABLE void stopRecording();
    // Deletes the last recording's part files: the user saved or discarded it.
    Q_INVOKABLE void cleaupRecording();
    // The window's plot points arrive through replyPlotData, always after this returns.
    Q_INVOKABLE void requestPlotData(QDateTime from, QDateTime to, float pointsPerSecond);
    // Stores the last recording under a new id and enters it in the device's history file;
    // recordingIsSaved tells the outcome. False (nothing done) without a session or while the
    // previous save has not been answered: the worker holds one recording's facts at a time.
    Q_INVOKABLE bool savePlotData(QString recordingName);
    // plotDataExported tells the outcome; a target that is not a local file fails.
    Q_INVOKABLE void exportPlotData(QUrl filePath);
    Q_INVOKABLE void openMessageLog();
    Q_INVOKABLE void readMessageLog();
    // By the suffix in any case: "pdf" or "csv"; any other suffix writes nothing. A target
    // that is not a local file is refused. messageLogExported tells every outcome; true when
    // a file was written.
    Q_INVOKABLE bool exportMessageLog(QUrl url);
    // The audit log opens once the user holds the security administrator role.
    Q_INVOKABLE void openAuditLog();
    Q_INVOKABLE void updateAuditLog();

    // The live plot history (GUI thread) and the masks the last selection handed on.
    const PlotBuffer& plotBuffer() const { return m_plotBuffer; }
    PlotSelection plotSelection() const { return m_plotSelection; }

    // ---- Device settings, parameters, saved data and access settings
    // (device_interaction_handler_settings.cpp) ----
    // Navigation: each emits nextTask.
    Q_INVOKABLE void settingsFromSourceSelected();
    Q_INVOKABLE void selectSourceInterface();
    Q_INVOKABLE void selectPresecessorDevice();
    Q_INVOKABLE void selectSavedDeviceDataAsSource();
    Q_INVOKABLE void manualAssistedSetupSelected();
    Q_INVOKABLE void automaticAssistedSetupSelected();
    Q_INVOKABLE void expertSetupSelected();
    Q_INVOKABLE void openExpertSettings();

    // Device settings. The setters refuse (false, nothing changed) values outside the field's
    // range and output indices other than 0 and 1.
    // Reads the device's settings, then opens their screen (nextTask with a DeviceSettingsTask).
    // A request while an earlier one is still read, or while the screen is shown, opens nothing:
    // two quick requests open one screen.
    Q_INVOKABLE void openDeviceSettings();
    // The stage tells when the device-settings screen leaves the view (false) and when the user
    // steps forward to it again (true).
    Q_INVOKABLE void deviceSettingsScreenShown(bool shown);
    Q_INVOKABLE QVariant loadDefaultDeviceSettings();
    Q_INVOKABLE bool setModbusAdress(int address);
    Q_INVOKABLE bool setModbusComSettings(int comSettings);
    Q_INVOKABLE bool setModbusTermination(int termination);
    Q_INVOKABLE bool setCurrentRange(int currentRange);
    Q_INVOKABLE bool setErrorCurrent(int outputIndex, int errorCurrent);
    Q_INVOKABLE bool setErrorCurrentEnabled(int outputIndex, bool enabled);
    Q_INVOKABLE bool setOutputVariable(int outputIndex, int typeCode);
    Q_INVOKABLE bool setSignalRange(int outputIndex, double rangeMin, double rangeMax);
    Q_INVOKABLE void saveDeviceSettings();
    const DeviceSettingsEditor& deviceSettingsEditor() const { return m_settingsEditor; }

    // Safety parameter lists, for a range the device has (else refused: false).
    Q_INVOKABLE bool fillParameterList(ParameterListModel* model, int range);
    Q_INVOKABLE bool loadParameter(ParameterListModel* model, int index, int range);
    Q_INVOKABLE bool saveParameterChanges(ParameterListModel* model, int range);
    Q_INVOKABLE void selectFM(int fm);

    // Saved data. Ids from the interface are taken only in the canonical UUID form.
    Q_INVOKABLE bool saveAllSettings(QString comment, QVariantMap selectedGroups, QUrl reportFileName);
    Q_INVOKABLE void restoreSettingsFrom(QString uuid);
    Q_INVOKABLE void loadSavedParameterList(QString deviceUUID);
    Q_INVOKABLE void loadSavedParameter(QString uuid);
    Q_INVOKABLE DeviceHistoryListModel* parameterSetListModel() const { return m_parameterSets; }
    // The local device history; the first call creates it and the worker that keeps it current.
    Q_INVOKABLE DeviceHistoryListModel* historyListModel();
    Q_INVOKABLE void setCustomName(QString customName);

    // Access settings and user management (Security Admin).
    Q_INVOKABLE void openAccessManagement();
    Q_INVOKABLE void openUserManagement();
    Q_INVOKABLE void saveAccessSettings(bool technicianIsProtected, bool safetyExpertIsProtected,
                                        QString newTechnicianPassword, QString newSafetyExpertPassword,
                                        QString newAdminPassword, bool bluetoothIsEnabled);
    Q_INVOKABLE void resetAccessSettings();

    int transferProgress() const { return m_transferProgress; }
    int readbackProgress() const { return m_readbackProgress; }
    QString checkSumCalc() const { return m_checkSumCalc; }
    QString checkSumRead() const { return m_checkSumRead; }
    QString parameterTransferError() const { return m_parameterTransferError; }

    // ---- Firmware files and the service area (device_interaction_handler_service.cpp) ----
    // The roles that may update the firmware on any link: manufacturer, security
    // administrator, update specialist.
    static constexpr uint32_t kFirmwareUpdateRoles = 0x828;

    Q_INVOKABLE QString firmwareVersionDS() const;
    Q_INVOKABLE QString firmwareVersionBootloader() const;
    Q_INVOKABLE QString firmwareVersionFM() const;
    // Checks the files' signatures in the worker thread; firmwareInfoChanged tells when the
    // selection of this call is in place. An empty list clears the selection.
    Q_INVOKABLE void selectFirmwareUpdateFiles(QList<QUrl> files);
    // Opens the file selection at once for a user with an update role, else after the
    // security administrator's login.
    Q_INVOKABLE void firmwareUpdate();
    // Hands the session's safety master and the selected files to the firmware-update stage.
    Q_INVOKABLE void firmwareUpdateStart();
    QVariantMap firmwareInfoDS() const { return m_firmware.communication.info(); }
    QVariantMap firmwareInfoFM() const { return m_firmware.safety.info(); }
    const FirmwareSelection& firmwareSelection() const { return m_firmware; }
    bool userCanDoFirmwareUpdate() const;
    bool appCanDoFirmwareUpdate() const { return true; }

    // Reads the temperature log, then the message counters; the service area opens (nextTask
    // with a ServiceTask) only when both were read.
    Q_INVOKABLE void openOrvanServiceArea();
    // Each reports its outcome with serviceResetFinished.
    Q_INVOKABLE void resetTemperatureLog();
    Q_INVOKABLE void resetMessageCounter();
    Q_INVOKABLE void resetSwitchCycles();
    // Confirms the repair on the device; the read-back sets needsDeviceRepairConfirmation.
    Q_INVOKABLE void confirmDeviceRepair();
    // The service area's counters (null before the first opening).
    MessageCountListModel* messageCountListModel() const { return m_messageCounts; }

public slots:
    // Answers to the login questions; each acts only while its question is open.
    void setUserNameAndPassword(QString userName, QString password);
    void setUserName(QString userName);
    void setPassword(QString password);
    void setSystemAccount(int account);
    void setNoUserNameAndPassword();
    // The PIN as typed: leading zeros and letters reach the token unchanged.
    void setPinCode(QString pinCode);
    void setNoPinCode();
    void tokenIsInserted();
    void dontWaitForMyToken();
    void selectTokenSlot(int index);
    void selectNoTokenSlot();

signals:
    void newLogMessage(QString message);
    void connectionLost();
    void reconnected();
    void adminSetupRequested();
    void pairingButtonRequested();
    void pairingButtonPressed();
    // disconnect gave up waiting for the service thread.
    void serviceStopFailed();

    void isConnectingChanged();
    void isConnectedChanged();
    void firstConnectChanged();
    void connectionCancelledChanged();
    void commErrorChanged();
    void customNameChanged();

    void deviceStateChanged();
    void operatingTimeChanged();
    void deviceHealthChanged();
    void relaisSwitchCyclesChanged();
    void deviceTemperatureChanged();
    void messagesChanged();
    void currentIntensityChanged();
    void safetySettingsChanged();
    void activeRangeChanged();
    void needsDeviceRepairConfirmationChanged();
    void liveValuesStaleChanged();
    void safetyTagChanged();
    void deviceTypeChanged();

    void userNameAndPasswordRequested();
    void passwordRequested(QString userName);
    void tokenRequested();
    void tokenSlotRequested(QStringList slotNames);
    void pinCodeRequested(bool isFirstTry, int triesRemaining);
    void userRolesChanged();
    void userProfileChanged();
    void userPasswordChangeStatusChanged();
    void loginNoticeChanged();

    void parameterTransferChanged();
    void parameterTransferResult(bool success);
    // A device-settings save has ended: deviceSettings (a DeviceSettingsTask) is what the
    // device holds now: the saved settings or, after a refusal, those read from it again (the
    // last known when that read failed). The reason of a refusal is the task's result message.
    void deviceSettingsSaveFinished(bool saved, QVariant deviceSettings);
    void accessSettingsReset(bool success);
    void nonSecureUserSettingsSaved(bool success);

    void replyPlotData(QDateTime time, QList<double> values, QList<double> minimums, QList<double> maximums);
    void recordingIsSaved(bool success);
    void plotDataExported(bool success);
    void messageLogExported(bool success);
    void plotVariablesChanged();
    void isRecordingChanged();
    void unsavedRecordingChanged();
    void recordingEndReasonChanged();
    void plotValuesStaleChanged();
    void messageLogModelChanged();
    void auditLogModelChanged();

    void firmwareInfoChanged();
    // The outcome of a reset: reset is "temperatureLog", "messageCounter" or "switchCycles".
    void serviceResetFinished(QString reset, bool success);

protected:
    void allWorkersShutDown() override;

private slots:
    void connectionFinished(bool isConnected);

    // Live values from the data-poll and watchdog workers.
    void deviceStateHasChanged(int deviceState, int flameState, int operatingMode);
    void remainingSingleChannelTimeHasChanged(bool hasRemainingTime, uint32_t remainingTime);
    void newOperatingTime(int time, int utc, int resetTime, int timeFlameOn, int timeFlameOff);
    void newDeviceTemperatures(float current, float min, float max);
    void newRelaisSwitchCycles(int switchCycles);
    void newMessages(uint64_t info, uint64_t warnings, uint64_t simpleErrors, uint64_t criticalErrors);
    void newIntensity(uint32_t intensity);
    void activeRangeUpdate(FlameMonitor::Range range);
    void safetyParametersRead(int range);
    void statePollFinished(bool read);

    // User session, from the data-poll and connection workers.
    void newUserProfile(uint32_t roles, uint16_t authStatus, uint32_t passwordExpiry, uint16_t passwordLength);
    void newUserPasswordStatus(UserManagement::PasswordSetStatus status);
    void accountIdRequested(PromiseRef<Vexa::Authenticator::AccountId> promise);
    void passwordQuestion(PromiseRef<std::string> promise);
    void tokenQuestion(PromiseRef<bool> promise);
    void tokenSlotQuestion(PromiseRef<int> promise, QStringList slotNames);
    void pinCodeQuestion(PromiseRef<std::string> promise, bool isFirstTry, int triesRemaining);
    void adminSetupFinished(Result result, zek_admin_errorcode_t errorCode);
    void loginFinished(LoginResult result, SessionRoles roles);
    void userRolesUpdated(SessionRoles roles);
    void logoutFinished(SessionRoles roles);

    // Plots, from the data-poll worker.
    void newPlotValues(Time::Point now, QList<double> plotData);

private:
    // init's parts.
    void createSession(const DeviceInteractionTask& task);
    void registerLibraryCallbacks();
    void installLoginCallbacks();
    void wireWorkers();
    void primeLoginManager(const ConnectedDeviceInfo& info, int connectionType);
    void adoptRecord(const ConnectedDeviceInfo& info);
    void createHistoryFile() const;
    // A history file for the connected device, filled from its record.
    DeviceFile newHistoryFile() const;
    void wirePlots();
    void setRecording(bool recording);
    void setUnsavedRecording(bool unsaved);
    void setRecordingEndReason(QString reason);
    void setPlotValuesStale(bool stale);
    // The worker's run `run` did not start or ended on its own.
    void recordingRunEnded(quint64 run, int reason);
    void armPlotFreshness();
    void recordingSaved(const QString& recordingId, bool saved);
    void startServiceThread();
    // Joins and deletes a service thread that has ended; false while it still runs.
    bool releaseFinishedServiceThread();
    // Waits for the service thread up to the deadline, delivering the questions that reach
    // the hub meanwhile so that they can be cancelled; true when the thread ended.
    bool waitForServiceThread(std::chrono::milliseconds timeout);
    void shutdownWorkers();

    // Library callbacks, any thread.
    void onConnectionState(int state);
    void reloginAfterSessionLoss();

    int connectionType() const;
    // The session's workers take jobs: init has run and disconnect has not.
    bool workersTakeJobs() const { return m_sessionStarted && !m_workersShuttingDown; }
    void rebuildPlotVariables(uint32_t roles);
    void suspendStatePollWhileConnecting();
    // Emits the signals that a change of the live state asks for, in the documented order.
    void emitLiveChanges(LiveChanges changes);
    // Marks the live values stale once no state poll has read the device for m_liveFreshness.
    void armLiveFreshness();

    // Session objects.
    std::shared_ptr<Vexa::Connection> m_connection;
    std::shared_ptr<Vexa::TavoClient> m_client;
    std::shared_ptr<Vexa::DataMap> m_dataMap;
    std::shared_ptr<Vexa::TavoService> m_service;
    std::shared_ptr<SafetyGateway> m_gateway;
    std::shared_ptr<SafetyMaster> m_safetyMaster;
    std::unique_ptr<UserManager> m_userManager;
    QThread* m_serviceThread = nullptr;

    // Workers (owned through BaseHandler).
    ConnectionWorker* m_connectionWorker = nullptr;
    ParameterWorker* m_parameterWorker = nullptr;
    DataPollWorker* m_dataPollWorker = nullptr;
    WatchDogWorker* m_watchDogWorker = nullptr;
    AuditLogWorker* m_auditLogWorker = nullptr;
    bool m_sessionStarted = false;
    bool m_workersShuttingDown = false;
    // The session went on to a firmware update: disconnect leaves its login to the update.
    bool m_sessionHandedOn = false;
    bool m_connectionCancelled = false;

    // Models (children).
    PlotVariableListModel* m_plotVariables = nullptr;
    ParameterListModel* m_parameterList = nullptr;
    AuditLogListModel* m_auditLog = nullptr;
    MessageLogListModel* m_messageLog = nullptr;

    ConnectedDeviceInfo m_record;
    QString m_customName;
    // Outcome of the name write that a following save must wait for; empty when none.
    std::shared_future<Result> m_pendingNameWrite;
    bool m_isConnecting = false;
    bool m_isConnected = false;
    quint64 m_communicationErrorCount = 0;
    int m_transferProgress = 0;
    int m_readbackProgress = 0;
    QString m_checkSumCalc;
    QString m_checkSumRead;
    QString m_parameterTransferError;

    LoginManager m_loginManager;
    LiveDeviceState m_live;
    // Single shot while the state is polled; runs out when no poll read the device in time.
    QTimer* m_liveFreshnessTimer = nullptr;
    bool m_statesPolled = false; // between pollStatesStart and pollStatesStop
    std::chrono::milliseconds m_liveFreshness = kDefaultLiveValuesFreshness;
    UserSession m_user;
    QString m_loginNotice;
    void setLoginNotice(QString notice);

    // Device settings, parameters, saved data and access settings.
    // Arms the one connection of its kind, dropping one still armed from an earlier request
    // whose answer never came, so that one answer runs one handler.
    template <typename Signal, typename Handler>
    void armOnce(QMetaObject::Connection& slot, Signal signal, Handler handler);
    void deviceSettingsLoaded(const SafetyParameters::All& settings);
    void deviceSettingsSaved(const Result& result);
    // Follows the reports of a refused save and of the read after it; the read's report
    // becomes the save's failure with its reason.
    void explainSettingsRefusal(bool succeeded, const QString& message);
    void accessSettingsLoaded(bool technicianIsProtected, bool technicianHasPassword, bool safetyExpertIsProtected,
                              bool safetyExpertHasPassword, bool bluetoothIsEnabled, uint16_t passwordLength);
    bool deviceHasRange(int range, const char* caller) const;
    void resetTransferDisplay();

    DeviceSettingsEditor m_settingsEditor;
    // Where the device-settings screen is: none, its settings being read, or shown.
    enum class SettingsScreen { Closed, Reading, Shown };
    SettingsScreen m_settingsScreen = SettingsScreen::Closed;
    // A refused save: its own report, then the read of what the device holds now.
    enum class RefusalStage { None, SaveReported, Rereading };
    RefusalStage m_refusalStage = RefusalStage::None;
    QString m_settingsRefusal; // why, until the failure report carries it
    bool m_refusalReread = false; // the read after the refusal brought the device's settings
    QMetaObject::Connection m_settingsRereadConnection;
    DeviceHistoryListModel* m_parameterSets = nullptr;
    DeviceHistoryListModel* m_deviceHistory = nullptr;
    RecentDevicesWorker* m_recentDevicesWorker = nullptr;
    QMetaObject::Connection m_settingsLoadedConnection;
    QMetaObject::Connection m_settingsNotLoadedConnection;
    QMetaObject::Connection m_settingsSavedConnection;
    QMetaObject::Connection m_accessLoadedConnection;
    QMetaObject::Connection m_accessSavedConnection;
    QMetaObject::Connection m_accessResetConnection;

    std::shared_ptr<DeviceInteractionCallbackGate> m_gate;
    std::chrono::milliseconds m_disconnectTimeout = kDefaultDisconnectTimeout;
    std::function<void(ConnectionWorker&)> m_workerSetup;
    Vexa::TavoService::Timing m_serviceTiming;
    std::function<void(std::chrono::milliseconds)> m_dataPollPause;
    std::function<Time::Point()> m_dataPollNow;
    std::function<void(std::chrono::milliseconds, std::function<void()>)> m_dataPollSchedule;

    // Plots and recordings (GUI thread). At most one armed one-shot connection per kind.
    PlotBuffer m_plotBuffer;
    PlotSelection m_plotSelection;
    QMetaObject::Connection m_plotPrepared;
    QMetaObject::Connection m_recordingSaved;
    bool m_recording = false;
    bool m_unsavedRecording = false;
    QString m_recordingEndReason;
    bool m_plotValuesStale = false;
    // Runs handed to the data-poll worker (its plotPollStart calls), to tell their ends apart.
    quint64 m_recordingRuns = 0;
    // Single shot while a recording runs; runs out when no sample came in time.
    QTimer* m_plotFreshnessTimer = nullptr;

    // Firmware files and the service area (GUI thread).
    void firmwareFilesChecked();
    void serviceLogRead(Result result);
    void serviceCountersRead(Result result);
    void reportServiceReset(const QString& reset, Result result);
    void wireServiceArea();

    FirmwareSelection m_firmware;
    // Checks update files in the worker thread; created on the first selection.
    GenericWorker* m_firmwareChecker = nullptr;
    // The selections the checker is working on, in the order it answers them.
    QList<std::shared_ptr<FirmwareSelection>> m_firmwareChecks;
    MessageCountListModel* m_messageCounts = nullptr;
    QMetaObject::Connection m_temperatureLogRead;
    QMetaObject::Connection m_messageCounterRead;
    QMetaObject::Connection m_errorDisposalRead;
};

template <typename Signal, typename Handler>
void DeviceInteractionHandler::armOnce(QMetaObject::Connection& slot, Signal signal, Handler handler)
{
    QObject::disconnect(slot);
    slot = connect(m_dataPollWorker, signal, this, handler,
                   static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
}

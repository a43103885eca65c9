/*
 * Starts the desktop program and holds the start-up steps that its hosts share. runKivoStudio
 * creates the application object, parses the command line, sets up the worker thread, certificate
 * paths, safety modules and token backend, then registers the interface types before the engine
 * exists. It names the application, publishes the root-context values and loads the root document
 * before entering the event loop. registerStudioTypes, studioMainArguments and
 * publishStudioContext stand apart so that the interface tests can repeat the same setup in the
 * same order.
 */
#include "studio.h"

#include "data/device_file.h"
#include "data/device_history_list_model.h"
#include "data/history/recent_devices_handler.h"
#include "data/history/recent_devices_task.h"
#include "data/parameters/parameter_list_model.h"
#include "data/recording_list_model.h"
#include "data/recording_task.h"
#include "shell/models/account_list_model.h"
#include "shell/models/audit_log_list_model.h"
#include "session/connection/connection_handler.h"
#include "session/connection/connection_task.h"
#include "session/device_interaction_task.h"
#include "session/hub/device_interaction_handler.h"
#include "session/hub/service_task.h"
#include "setup/auto/auto_setup_handler.h"
#include "setup/expert/expert_setup_handler.h"
#include "setup/manual/manual_setup_handler.h"
#include "session/firmware/firmware_update_handler.h"
#include "session/users/user_management_handler.h"
#include "setup/autolearn_algorithm.h"
#include "setup/device_settings_task.h"
#include "setup/manual/manual_setup_task.h"
#include "setup/safety_parameters.h"
#include "setup/setting_limits_object.h"
#include "shell/framework/assisted_setup_task.h"
#include "shell/framework/base_task.h"
#include "shell/framework/task_enum.h"
#include "shell/startup/build_info.h"
#include "shell/startup/color_scheme.h"
#include "shell/startup/communication_interfaces.h"
#include "shell/models/connection_list_model.h"
#include "shell/framework/generic_worker.h"
#include "shell/models/message_count_list_model.h"
#include "shell/models/message_log_list_model.h"
#include "shell/text/password_rules.h"
#include "shell/models/plot_variable_list_model.h"
#include "shell/framework/promise_ref.h"
#include "shell/startup/qr_code_provider.h"
#include "shell/startup/qr_code_source.h"
#include "shell/framework/sort_filter_model.h"
#include "shell/startup/standard_path.h"
#include "shell/startup/symbol_font.h"
#include "shell/startup/startup_arguments.h"
#include "shell/text/text_file_reader.h"
#include "shell/models/token_list_model.h"
#include "shell/text/translator.h"
#include "shell/models/user_role_list_model.h"
#include "shell/text/utf8_length_validator.h"
#include "shell/text/secret_clipboard.h"
#include "shell/charts/live_lines_item.h"
#include "shell/charts/series_update_batch.h"
#include "shell/startup/wake_lock.h"
#include "shell/framework/worker_thread.h"

#include "objects/safety_master.h"
#include "security/token.h"
#include "security/token_yubikey.h"

#include <QApplication>
#include <QDebug>
#include <QPalette>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QUrl>

#include <memory>

namespace {

// Paths (application data, settings store) hang on these names, so they never change with
// the language; the translated title is only the display name.
constexpr const char* kOrganizationName = "Orvan";
constexpr const char* kOrganizationDomain = "orvan.com";
constexpr const char* kApplicationName = "Kivo Studio";

// Set by the environment for translators at work: read "translation_<lang>" from the working
// directory before the built-in tables.
constexpr const char* kTranslationOverrideVariable = "KIVO_TRANSLATION_OVERRIDE";

// Logs where the certificate set of the given name was found, for diagnosing failed device logins;
// it only logs and never stops start-up.
void logCertificateSet(const QString& pkiName)
{
    const QString location = StandardPath::certificateSetLocation(pkiName);
    // An empty location is how StandardPath reports that the set is neither built in nor
    // installed.
    if (location.isEmpty())
        qDebug().noquote() << "main(): certificate set" << pkiName << "is neither built in (:/certs/) nor found under"
                           << QString::fromStdString(std::string(StandardPath::certificatesPath()))
                           << "- device logins will fail until it is installed there";
    else
        qDebug().noquote() << "main(): certificate set" << pkiName << "at" << location;
}

} // namespace

// The types the interface creates, in a fixed order: tasks, handlers, models, utilities and
// the style. The device session's handlers, the task values and the remaining list models
// take their places here as they are added.
void registerStudioTypes()
{
    registerPromiseRefMetaTypes();
    // Result is registered under its plain name so that queued signals and QVariant values can
    // carry it.
    qRegisterMetaType<Result>("Result");

    // TaskEnum is exposed as the QML type "Task", so the interface can read the task values as
    // enum members.
    qmlRegisterType<TaskEnum>("Handler.Task", 1, 0, "Task");
    qmlRegisterType<WakeLock>("Kivo.Helper", 1, 0, "WakeLock");
    qmlRegisterType<SeriesUpdateBatch>("Kivo.Helper", 1, 0, "SeriesUpdateBatch");
    qmlRegisterType<LiveLinesItem>("Kivo.Helper", 1, 0, "LiveLinesItem");
    // Queued connections find a type by the name written in the signal's signature, so each string
    // here must match that spelling exactly; a mismatch makes cross-thread emits fail at run time.
    qRegisterMetaType<TaskEnum::Task>("TaskEnum::Task");
    // The task values and the settings record they and the workers' signals carry.
    qRegisterMetaType<BaseTask>("BaseTask");
    qRegisterMetaType<BaseTaskWithData>("BaseTaskWithData");
    qRegisterMetaType<DeviceInteractionTask>("DeviceInteractionTask");
    qRegisterMetaType<DeviceSettingsTask>("DeviceSettingsTask");
    qRegisterMetaType<AssistedSetupTask>("AssistedSetupTask");
    qRegisterMetaType<ManualSetupTask>("ManualSetupTask");
    qRegisterMetaType<ManualSetupFinishTask>("ManualSetupFinishTask");
    qRegisterMetaType<RecordingTask>("RecordingTask");
    qRegisterMetaType<SafetyParameters::All>("SetupParameters");

    qmlRegisterType<ConnectionHandler>("Handler.Connection", 1, 0, "ConnectionHandler");
    // The connection pointer crosses threads inside signals, so it needs a registered name as well
    // as the connection handler.
    qRegisterMetaType<Vexa::ConnectionPtr>("Vexa::ConnectionPtr");
    qRegisterMetaType<ConnectionTask>("ConnectionTask");
    qRegisterMetaType<LoginResult>("LoginResult");
    qRegisterMetaType<SessionRoles>("SessionRoles");
    qmlRegisterType<ConnectionListModel>("Handler.Connection", 1, 0, "ConnectionListModel");
    qmlRegisterType<CommunicationInterfaces>("Handler.Interfaces", 1, 0, "CommunicationInterfaces");

    // The device session's handlers go here, before the model types they hand around.
    qmlRegisterType<DeviceInteractionHandler>("Handler.DeviceInteraction", 1, 0, "DeviceInteractionHandler");
    qmlRegisterType<UserManagementHandler>("Handler.UserManagement", 1, 0, "UserManagementHandler");
    qmlRegisterType<RecentDevicesHandler>("Handler.RecentDevices", 1, 0, "RecentDevicesHandler");
    qRegisterMetaType<RecentDevicesTask>("RecentDevicesTask");
    // Both the pointer types and the task values are registered by name so that handlers on the
    // worker thread can hand them to the GUI thread.
    qRegisterMetaType<RecordingFilePtr>("RecordingFilePtr");
    qRegisterMetaType<UserManagementHandler::PasswordCheck>("UserManagementHandler::PasswordCheck");
    qRegisterMetaType<UserManagementTask>("UserManagementTask");
    // The hub hands its user manager to the user-management handler through the interface.
    qRegisterMetaType<UserManager*>("UserManager*");
    qRegisterMetaType<NonSecureUserManagementTask>("NonSecureUserManagementTask");
    qmlRegisterType<FirmwareUpdateHandler>("Handler.FirmwareUpdate", 1, 0, "FirmwareUpdateHandler");
    qRegisterMetaType<FirmwareUpdateTask>("FirmwareUpdateTask");
    qRegisterMetaType<ServiceTask>("ServiceTask");
    // The model pointer types let handlers pass model objects through signals and QVariant
    // properties; the matching qmlRegisterType calls let the interface also declare them itself.
    qRegisterMetaType<ConnectionListModel*>("ConnectionListModel*");
    qRegisterMetaType<PlotVariableListModel*>("PlotVariableListModel*");
    // Lists that the handlers' signals and the interface pass around.
    qRegisterMetaType<QList<uint32_t>>("QList<uint32_t>");
    qRegisterMetaType<QList<QUrl>>("QList<QUrl>");
    qRegisterMetaType<QVector<double>>("QVector<double>");
    qRegisterMetaType<DeviceFilePtr>("DeviceFilePtr");
    // The outcome of an auto-learn evaluation, as the automatic setup reports it.
    qRegisterMetaType<AutoLearn::Algorithm::ProcessError>("AutoLearn::Algorithm::ProcessError");
    qRegisterMetaType<DeviceHistoryListModel*>("DeviceHistoryListModel*");
    // The interface knows the type under this name.
    qmlRegisterType<DeviceHistoryListModel>("Kivo.Models", 1, 0, "DeviceHistoyListModel");
    // The role enums are registered so that the interface can pass a role value back into the
    // models, as the sort and filter bars do.
    qRegisterMetaType<DeviceHistoryListModel::DataRoles>("DeviceHistoryListModel::DataRoles");
    qRegisterMetaType<AccountListModel*>("AccountListModel*");
    qmlRegisterType<AccountListModel>("Kivo.Models", 1, 0, "AccountListModel");
    qRegisterMetaType<TokenListModel*>("TokenListModel*");
    qmlRegisterType<TokenListModel>("Kivo.Models", 1, 0, "TokenListModel");
    qRegisterMetaType<AuditLogListModel*>("AuditLogListModel*");
    qmlRegisterType<AuditLogListModel>("Kivo.Models", 1, 0, "AuditLogListModel");
    qRegisterMetaType<AuditLogListModel::DataRoles>("AuditLogListModel::DataRoles");
    qRegisterMetaType<MessageCountListModel*>("MessageCountListModel*");
    qmlRegisterType<MessageCountListModel>("Kivo.Models", 1, 0, "MessageCountListModel");
    qRegisterMetaType<MessageLogListModel*>("MessageLogListModel*");
    qmlRegisterType<MessageLogListModel>("Kivo.Models", 1, 0, "MessageLogListModel");
    qRegisterMetaType<RecordingListModel*>("RecordingListModel*");
    qmlRegisterType<RecordingListModel>("Kivo.Models", 1, 0, "RecordingListModel");
    qRegisterMetaType<RecordingListModel::DataRoles>("RecordingListModel::DataRoles");
    qRegisterMetaType<ParameterListModel*>("ParameterListModel*");
    qmlRegisterType<ParameterListModel>("Kivo.Models", 1, 0, "ParameterListModel");
    // The names the interface has always used, spelled so.
    qRegisterMetaType<ParameterListModel::DataRoles>("ParamterListModel::DataRoles");
    qRegisterMetaType<ParameterListModel::Permission>("ParamterListModel::Permission");
    // The automatic setup's own types are registered by its module first, then its handler; the
    // manual setup below follows the same pattern.
    registerAutoSetupTypes();
    qmlRegisterType<AutoSetupHandler>("Handler.AutoSetup", 1, 0, "AutoSetupHandler");
    qmlRegisterType<ExpertSetupHandler>("Handler.ExpertSetup", 1, 0, "ExpertSetupHandler");
    registerManualSetupTypes();
    qmlRegisterType<ManualSetupHandler>("Handler.ManualSetup", 1, 0, "ManualSetupHandler");
    qmlRegisterType<AutoLearnListModel>("Kivo.Models", 1, 0, "AutoLearnListModel");

    qmlRegisterType<SortFilterModel>("Kivo.Models", 1, 0, "SortFilterModel");
    qRegisterMetaType<SortFilterModel::SortOrder>("SortFilterModel::SortOrder");
    qmlRegisterType<UserRoleListModel>("Kivo.Models", 1, 0, "UserRoleListModel");

    qmlRegisterType<TextFileReader>("Kivo.Utils", 1, 0, "TextFileReader");
    qmlRegisterType<Utf8LengthValidator>("Kivo.Utils", 1, 0, "Utf8LengthValidator");
    qmlRegisterType<SecretClipboard>("Kivo.Utils", 1, 0, "SecretClipboard");
    qmlRegisterType<QrCodeSource>("Kivo.Utils", 1, 0, "QrCodeSource");
    registerSettingLimitsObject();
    // The style is a QML singleton from resources, so every document that imports the module
    // shares one instance.
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/style.qml")), "Kivo.Style", 1, 0, "AppStyle");
}

// The developer extensions are fixed to false here; a host that wants them builds its own map.
QVariantMap studioMainArguments(const QString& pkiName, bool darkMode)
{
    return QVariantMap{{QStringLiteral("pkiName"), pkiName},
                       {QStringLiteral("darkMode"), darkMode},
                       {QStringLiteral("developerExtensions"), false}};
}

// Publishes the values through the root context, so every document loaded by this engine sees
// them. This has to happen before the engine loads, or the first bindings read undefined values.
void publishStudioContext(QQmlEngine& engine, Translator* translator, const QVariantMap& mainArguments)
{
    QQmlContext* root = engine.rootContext();
    root->setContextProperty(QStringLiteral("mainArguments"), mainArguments);
    // __DATE__ is the date on which this file was compiled, so the shown date changes only when
    // this file is rebuilt.
    root->setContextProperty(QStringLiteral("Compile_Date"), BuildInfo::compileDate(__DATE__));
    root->setContextProperty(QStringLiteral("VCS_Revision"), BuildInfo::revision());
    root->setContextProperty(QStringLiteral("Translator"), translator);
    // The engine takes ownership of the image provider, so it is not deleted here.
    engine.addImageProvider(QStringLiteral("qrcode"), new QRCodeProvider);
}

int runKivoStudio(int& argc, char** argv, const StudioOptions& options)
{
    // The password-rule self test result is only logged; start-up carries on whatever it reports.
    qDebug() << "PasswordCheck selftest:" << PasswordRules::selfTest();

    // Qt reads both the shared-context attribute and the graphics API only before the application
    // object and its first window exist.
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QApplication app(argc, argv);

    // The arguments are read only after QApplication exists, because QCoreApplication::arguments
    // takes them from that instance. An error returns 1 before any thread, path or engine has been
    // set up.
    const StartupArguments arguments = StartupArguments::parse(QCoreApplication::arguments());
    if (!arguments.error.isEmpty()) {
        qCritical().noquote() << "kivo_studio:" << arguments.error;
        return 1;
    }

    WorkerThread::create();
    // The PKI name is set before StandardPath::init, which follows once the application names are
    // known.
    StandardPath::setPkiName(arguments.pkiName.toStdString());
    SafetyMaster::initModules();

    // Appends a hardware-token backend to the static backend list of Vexa::Token.
    Vexa::Token::sBackends.push_back(std::make_shared<Vexa::TokenYubiKey>());
    registerStudioTypes();
    // The style has to be set before the engine loads any document that uses controls.
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    // The engine lives on this stack frame, so it and its child translator are destroyed when this
    // function returns. The override is on only when the variable reads exactly 1; an unset
    // variable or a non-number counts as 0, which leaves it off.
    QQmlApplicationEngine engine;
    // A child of the engine: it outlives the interface that binds to it.
    auto* translator = new Translator(&engine, &engine, qEnvironmentVariableIntValue(kTranslationOverrideVariable) == 1);

    // These names come before StandardPath::init, because the data and settings locations are
    // derived from them.
    QCoreApplication::setOrganizationName(QLatin1String(kOrganizationName));
    QCoreApplication::setOrganizationDomain(QLatin1String(kOrganizationDomain));
    QCoreApplication::setApplicationName(QLatin1String(kApplicationName));
    // The display title goes through qtTrId only after the translator has been created.
    QGuiApplication::setApplicationDisplayName(qtTrId("title_kivo_studio"));
    QCoreApplication::setApplicationVersion(QLatin1String(BuildInfo::kApplicationVersion));

    StandardPath::init();
    // The certificate check runs after StandardPath::init, because the lookup uses the paths it
    // sets up.
    logCertificateSet(arguments.pkiName);

    installSymbolFallbackFont();
    // The palette is read once at this point; the published map is a value, so a later change of
    // the colour scheme does not reach it.
    publishStudioContext(engine, translator, studioMainArguments(arguments.pkiName, isDarkPalette(QGuiApplication::palette())));
    // Both hooks are optional; an empty std::function is skipped.
    if (options.beforeLoad)
        options.beforeLoad(engine);
    engine.load(options.rootDocument);
    // No root object means the document failed to load or create; -1 is returned, and afterLoad
    // does not run.
    if (engine.rootObjects().isEmpty())
        return -1;
    if (options.afterLoad)
        options.afterLoad(engine);
    // The event loop's exit code becomes the return value of runKivoStudio.
    return QApplication::exec();
}

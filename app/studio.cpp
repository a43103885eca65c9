#include "studio.h"

#include "data/device_file.h"
#include "data/device_history_list_model.h"
#include "data/recording_list_model.h"
#include "data/recording_task.h"
#include "shell/account_list_model.h"
#include "shell/audit_log_list_model.h"
#include "session/device_interaction_task.h"
#include "setup/device_settings_task.h"
#include "setup/safety_parameters.h"
#include "shell/assisted_setup_task.h"
#include "shell/base_task.h"
#include "shell/task_enum.h"
#include "shell/build_info.h"
#include "shell/color_scheme.h"
#include "shell/communication_interfaces.h"
#include "shell/connection_list_model.h"
#include "shell/generic_worker.h"
#include "shell/message_count_list_model.h"
#include "shell/message_log_list_model.h"
#include "shell/password_rules.h"
#include "shell/plot_variable_list_model.h"
#include "shell/promise_ref.h"
#include "shell/qr_code_provider.h"
#include "shell/sort_filter_model.h"
#include "shell/standard_path.h"
#include "shell/symbol_font.h"
#include "shell/startup_arguments.h"
#include "shell/text_file_reader.h"
#include "shell/token_list_model.h"
#include "shell/translator.h"
#include "shell/user_role_list_model.h"
#include "shell/utf8_length_validator.h"
#include "shell/wake_lock.h"
#include "shell/worker_thread.h"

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

} // namespace

// The types the interface creates, in a fixed order: tasks, handlers, models, utilities and
// the style. The device session's handlers, the task values and the remaining list models
// take their places here as they are added.
void registerStudioQmlTypes()
{
    registerPromiseRefMetaTypes();
    qRegisterMetaType<Result>("Result");

    qmlRegisterType<TaskEnum>("Handler.Task", 1, 0, "Task");
    qRegisterMetaType<TaskEnum::Task>("TaskEnum::Task");
    // The task values and the settings record they and the workers' signals carry.
    qRegisterMetaType<BaseTask>("BaseTask");
    qRegisterMetaType<BaseTaskWithData>("BaseTaskWithData");
    qRegisterMetaType<DeviceInteractionTask>("DeviceInteractionTask");
    qRegisterMetaType<DeviceSettingsTask>("DeviceSettingsTask");
    qRegisterMetaType<AssistedSetupTask>("AssistedSetupTask");
    qRegisterMetaType<RecordingTask>("RecordingTask");
    qRegisterMetaType<SafetyParameters::All>("SetupParameters");

    qRegisterMetaType<Vexa::ConnectionPtr>("Vexa::ConnectionPtr");
    qmlRegisterType<ConnectionListModel>("Handler.Connection", 1, 0, "ConnectionListModel");
    qmlRegisterType<CommunicationInterfaces>("Handler.Interfaces", 1, 0, "CommunicationInterfaces");

    // The device session's handlers go here, before the model types they hand around.
    qRegisterMetaType<ConnectionListModel*>("ConnectionListModel*");
    qRegisterMetaType<PlotVariableListModel*>("PlotVariableListModel*");
    qRegisterMetaType<DeviceFilePtr>("DeviceFilePtr");
    qRegisterMetaType<DeviceHistoryListModel*>("DeviceHistoryListModel*");
    // The interface knows the type under this name.
    qmlRegisterType<DeviceHistoryListModel>("Kivo.Models", 1, 0, "DeviceHistoyListModel");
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

    qmlRegisterType<SortFilterModel>("Kivo.Models", 1, 0, "SortFilterModel");
    qRegisterMetaType<SortFilterModel::SortOrder>("SortFilterModel::SortOrder");
    qmlRegisterType<UserRoleListModel>("Kivo.Models", 1, 0, "UserRoleListModel");

    qmlRegisterType<TextFileReader>("Kivo.Utils", 1, 0, "TextFileReader");
    qmlRegisterType<Utf8LengthValidator>("Kivo.Utils", 1, 0, "Utf8LengthValidator");
    qmlRegisterSingletonType(QUrl(QStringLiteral("qrc:/style.qml")), "Kivo.Style", 1, 0, "AppStyle");
}

QVariantMap studioMainArguments(const QString& pkiName, bool darkMode)
{
    return QVariantMap{{QStringLiteral("pkiName"), pkiName},
                       {QStringLiteral("darkMode"), darkMode},
                       {QStringLiteral("developerExtensions"), false}};
}

void publishStudioContext(QQmlEngine& engine, Translator* translator, const QVariantMap& mainArguments)
{
    QQmlContext* root = engine.rootContext();
    root->setContextProperty(QStringLiteral("mainArguments"), mainArguments);
    root->setContextProperty(QStringLiteral("Compile_Date"), BuildInfo::compileDate(__DATE__));
    root->setContextProperty(QStringLiteral("VCS_Revision"), BuildInfo::revision());
    root->setContextProperty(QStringLiteral("Translator"), translator);
    engine.addImageProvider(QStringLiteral("qrcode"), new QRCodeProvider);
}

namespace {

void logCertificateSet(const QString& pkiName)
{
    const QString location = StandardPath::certificateSetLocation(pkiName);
    if (location.isEmpty())
        qDebug().noquote() << "main(): certificate set" << pkiName << "is neither built in (:/certs/) nor found under"
                           << QString::fromStdString(std::string(StandardPath::certificatesPath()))
                           << "- device logins will fail until it is installed there";
    else
        qDebug().noquote() << "main(): certificate set" << pkiName << "at" << location;
}

} // namespace

int runKivoStudio(int& argc, char** argv, const StudioOptions& options)
{
    qDebug() << "PasswordCheck selftest:" << PasswordRules::selfTest();

    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QQuickWindow::setGraphicsApi(QSGRendererInterface::OpenGL);
    QApplication app(argc, argv);

    const StartupArguments arguments = StartupArguments::parse(QCoreApplication::arguments());
    if (!arguments.error.isEmpty()) {
        qCritical().noquote() << "kivo_studio:" << arguments.error;
        return 1;
    }

    WorkerThread::create();
    StandardPath::setPkiName(arguments.pkiName.toStdString());
    SafetyMaster::initModules();

    qmlRegisterType<WakeLock>("Kivo.Helper", 1, 0, "WakeLock");
    Vexa::Token::sBackends.push_back(std::make_shared<Vexa::TokenYubiKey>());
    registerStudioQmlTypes();
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    QQmlApplicationEngine engine;
    // A child of the engine: it outlives the interface that binds to it.
    auto* translator = new Translator(&engine, &engine, qEnvironmentVariableIntValue(kTranslationOverrideVariable) == 1);

    QCoreApplication::setOrganizationName(QLatin1String(kOrganizationName));
    QCoreApplication::setOrganizationDomain(QLatin1String(kOrganizationDomain));
    QCoreApplication::setApplicationName(QLatin1String(kApplicationName));
    QGuiApplication::setApplicationDisplayName(qtTrId("title_kivo_studio"));
    QCoreApplication::setApplicationVersion(QLatin1String(BuildInfo::kApplicationVersion));

    StandardPath::init();
    logCertificateSet(arguments.pkiName);

    installSymbolFallbackFont();
    publishStudioContext(engine, translator, studioMainArguments(arguments.pkiName, isDarkPalette(QGuiApplication::palette())));
    engine.load(options.rootDocument);
    if (engine.rootObjects().isEmpty())
        return -1;
    if (options.afterLoad)
        options.afterLoad(engine);
    return QApplication::exec();
}

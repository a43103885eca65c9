#include "quick_test_setup.h"

#include "job_handler.h"
#include "test_support.h"

#include "shell/startup/build_info.h"
#include "shell/startup/color_scheme.h"
#include "shell/startup/standard_path.h"
#include "shell/startup/symbol_font.h"
#include "shell/text/translator.h"
#include "studio.h"

#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QSettings>

namespace {

// The ids under which the main window's font loaders are known to every control.
struct FontLoaderId {
    const char* id;
    const char* source;
};
constexpr FontLoaderId kFontLoaders[] = {
    {"standardFont", "qrc:/font/NotoSansDisplay-Regular.ttf"},
    {"standardFontLight", "qrc:/font/NotoSansDisplay-Light.ttf"},
    {"standardFontMedium", "qrc:/font/NotoSansDisplay-Medium.ttf"},
    {"monoFont", "qrc:/font/NotoMono-Regular.ttf"},
};

// Publishes one FontLoader per id in the root context, where the controls find it when no
// main window declares it.
void publishFontLoaders(QQmlEngine& engine)
{
    for (const FontLoaderId& loader : kFontLoaders) {
        QQmlComponent component(&engine);
        component.setData(QStringLiteral("import QtQuick\nFontLoader { source: \"%1\" }").arg(QLatin1String(loader.source)).toUtf8(),
                          QUrl());
        QObject* object = component.create();
        if (!object) {
            qWarning() << "QuickTestSetup: font loader" << loader.id << component.errorString();
            continue;
        }
        object->setParent(&engine);
        engine.rootContext()->setContextProperty(QLatin1String(loader.id), object);
    }
}

// Environment overrides of the published mainArguments, for a whole test run.
QVariantMap initialMainArguments()
{
    QVariantMap arguments = studioMainArguments(QStringLiteral("ProductionPKI"), isDarkPalette(QGuiApplication::palette()));
    if (qEnvironmentVariableIsSet("KIVO_TEST_DARK_MODE"))
        arguments[QStringLiteral("darkMode")] = qEnvironmentVariableIntValue("KIVO_TEST_DARK_MODE") == 1;
    if (qEnvironmentVariableIsSet("KIVO_TEST_DEVELOPER_EXTENSIONS"))
        arguments[QStringLiteral("developerExtensions")] = qEnvironmentVariableIntValue("KIVO_TEST_DEVELOPER_EXTENSIONS") == 1;
    return arguments;
}

} // namespace

QuickTestSetup::QuickTestSetup()
{
    // Every Settings object of the interface (window, style, selections) writes here.
    QCoreApplication::setOrganizationName(QStringLiteral("Orvan"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("orvan.com"));
    QCoreApplication::setApplicationName(QStringLiteral("Kivo Studio"));
    QCoreApplication::setApplicationVersion(QLatin1String(BuildInfo::kApplicationVersion));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsStore.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsStore.path());
}

void QuickTestSetup::qmlEngineAvailable(QQmlEngine* engine)
{
    connect(engine, &QQmlEngine::warnings, this, &QuickTestSetup::keepWarnings);
    registerStudioTypes();
    registerQuickTestTypes();
    // The application-data folders, as start-up makes them (in the run's own home).
    StandardPath::init();
    installSymbolFallbackFont();

    // A child of the engine, like in the program: it outlives every test document.
    auto* translator = new Translator(engine, engine);
    publishStudioContext(*engine, translator, initialMainArguments());
    publishFontLoaders(*engine);
    TestSupport::instance()->attach(engine);
}

void QuickTestSetup::keepWarnings(const QList<QQmlError>& warnings)
{
    for (const QQmlError& warning : warnings)
        m_qmlWarnings.append(warning.toString());
}

/*
 * Installs one translation table at a time into the application and swaps it on request. The
 * constructor takes the default language from the system locale and installs it at once.
 * loadTranslation builds a table, installs it, and only then removes the previous one.
 * loginResultText maps login outcomes to translated messages by id.
 */
#include "shell/text/translator.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QLocale>
#include <QQmlEngine>
#include <QTranslator>

Translator::Translator(QQmlEngine* engine, QObject* parent, bool readWorkingDirectoryTables)
    : QObject(parent)
    , m_engine(engine)
    , m_defaultLanguage(languageFor(QLocale()))
    , m_readWorkingDirectoryTables(readWorkingDirectoryTables)
{
    loadTranslation(m_defaultLanguage);
}

QString Translator::languageFor(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::German:
    case QLocale::LowGerman:
    case QLocale::SwissGerman:
        return QStringLiteral("de_DE");
    default:
        return QStringLiteral("en_US");
    }
}

void Translator::loadTranslation(QString language)
{
    auto* table = new QTranslator(this);
    const QString fileName = QStringLiteral("translation_") + language;

    bool loaded = false;
    if (m_readWorkingDirectoryTables) {
        // The empty directory makes the file name resolve against the working directory.
        loaded = table->load(fileName, QString(), QString(), QString());
        if (loaded)
            qDebug() << "Translator: using the table" << QDir::current().absoluteFilePath(fileName)
                     << "from the working directory for language" << language;
    }
    if (!loaded)
        loaded = table->load(QStringLiteral(":/translation/") + fileName);
    if (!loaded)
        qDebug() << "Translator: failed to load translator for language" << language;

    // An empty table is refused here, which keeps the language in effect.
    if (!QCoreApplication::installTranslator(table)) {
        qDebug() << "Translator: failed to install translator for language" << language;
        table->deleteLater();
        return;
    }
    // The old table goes only after the new one is installed, so a failed switch keeps the
    // previous language. deleteLater defers its deletion to the event loop.
    if (m_current) {
        QCoreApplication::removeTranslator(m_current);
        m_current->deleteLater();
    }
    m_current = table;
    if (m_engine)
        m_engine->retranslate();
}

QString loginResultText(LoginResult result)
{
    // Switched as int so that kLoginServerBusy can stand as a case beside the library's values.
    // Any other value gives an empty text.
    switch (static_cast<int>(result)) {
    case static_cast<int>(LoginResult::Failed):
        return qtTrId("text_login_failed");
    case static_cast<int>(LoginResult::Succeeded):
        return qtTrId("text_login_succeeded");
    case static_cast<int>(LoginResult::InterfaceLocked):
        return qtTrId("text_interface_locked");
    case static_cast<int>(kLoginServerBusy):
        return qtTrId("text_login_server_busy");
    default:
        return {};
    }
}

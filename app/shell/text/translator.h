#pragma once

#include "link/login_result.h"

#include <QObject>
#include <QString>

class QQmlEngine;
class QTranslator;

// Chooses the interface language, installs its translation table and switches it at run
// time; the QML engine then re-evaluates every translated text. Published to QML as the
// root-context property "Translator".
//
// Tables are compiled in as ":/translation/translation_<lang>.qm" ("en_US", "de_DE"). A file
// "translation_<lang>" in the working directory is read first only when the program is asked
// for it explicitly (readWorkingDirectoryTables), and the override is logged: otherwise a
// stray file there would replace every text, safety messages included.
class Translator : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString defaultLanguage READ defaultLanguage NOTIFY defaultLanguageChanged)

public:
    // Fixes the default language from the system locale and loads it at once. engine may be
    // null (then nothing is re-translated); it is not owned.
    explicit Translator(QQmlEngine* engine, QObject* parent = nullptr, bool readWorkingDirectoryTables = false);

    QString defaultLanguage() const { return m_defaultLanguage; }
    // The table installed by the last successful switch, or null.
    QTranslator* installedTable() const { return m_current; }

    // "de_DE" for a German, Low German or Swiss German locale, "en_US" for every other.
    static QString languageFor(const QLocale& locale);

signals:
    void defaultLanguageChanged();

public slots:
    void loadTranslation(QString language);

private:
    QQmlEngine* m_engine;
    QTranslator* m_current = nullptr;
    QString m_defaultLanguage;
    bool m_readWorkingDirectoryTables;
};

// The program's own login outcome beside the library's: the device's session is busy with
// another login.
inline constexpr LoginResult kLoginServerBusy = static_cast<LoginResult>(3);

// The translated message for a login outcome; empty for a value without one.
QString loginResultText(LoginResult result);

#pragma once

#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

class QQmlEngine;
class QQmlError;

// Prepares the engine of the interface tests as the program's start-up does: its QML types,
// the real Translator, mainArguments (overridable per test through TestSupport), the other
// root-context objects, the font loaders' ids and the symbol fallback font; the settings
// store lives in a temporary folder for the whole run. Quick Test calls the slots.
//
// Every warning the QML engine reports (a binding loop, a failed binding, a type error in a
// component or a suite) is kept: a run with such warnings fails even when its checks pass.
class QuickTestSetup : public QObject {
    Q_OBJECT

public:
    QuickTestSetup();

    const QStringList& qmlWarnings() const { return m_qmlWarnings; }

public slots:
    void qmlEngineAvailable(QQmlEngine* engine);

private:
    void keepWarnings(const QList<QQmlError>& warnings);

    QTemporaryDir m_settingsStore;
    QStringList m_qmlWarnings;
};

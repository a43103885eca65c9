#pragma once

#include <QUrl>
#include <QVariantMap>

#include <functional>

class QQmlApplicationEngine;
class QQmlEngine;
class Translator;

struct StudioOptions {
    // The interface root the engine loads.
    QUrl rootDocument = QUrl(QStringLiteral("qrc:/main.qml"));
    // Runs right before the root document is loaded.
    std::function<void(QQmlApplicationEngine&)> beforeLoad;
    // Runs once the root document has loaded, right before the event loop.
    std::function<void(QQmlApplicationEngine&)> afterLoad;
};

// Start-up's registration step: every type that the interface creates or that queued
// signals and the interface carry, under the names they are known by. Called once per
// process, before the first engine is created: by runKivoStudio, after the worker thread and
// the token backend are set up, and by the interface tests.
void registerStudioTypes();

// The whole start-up of kivo_studio and its event loop. Returns the loop's result, -1 when the
// root document yields no root object, 1 for an unusable command line.
int runKivoStudio(int& argc, char** argv, const StudioOptions& options = {});

// The pieces of the start-up that every host of the interface shares (the program and the
// interface tests):

// The map published as "mainArguments": the certificate set, whether the platform's colour
// scheme is dark, and the developer extensions (always off in the program).
QVariantMap studioMainArguments(const QString& pkiName, bool darkMode);

// Publishes the root-context objects the interface reads ("mainArguments", "Compile_Date",
// "VCS_Revision", "Translator") and adds the "qrcode" image provider. The translator is not
// owned; it must outlive the interface.
void publishStudioContext(QQmlEngine& engine, Translator* translator, const QVariantMap& mainArguments);

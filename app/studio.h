#pragma once

#include <QUrl>

#include <functional>

class QQmlApplicationEngine;

struct StudioOptions {
    // The interface root the engine loads.
    QUrl rootDocument = QUrl(QStringLiteral("qrc:/main.qml"));
    // Runs once the root document has loaded, right before the event loop.
    std::function<void(QQmlApplicationEngine&)> afterLoad;
};

// Start-up's registration step: every type that the interface creates or that queued
// signals and the interface carry, under the names they are known by. Called once by
// runKivoStudio, after the worker thread and the token backend are set up.
void registerStudioTypes();

// The whole start-up of kivo_studio and its event loop. Returns the loop's result, -1 when the
// root document yields no root object, 1 for an unusable command line.
int runKivoStudio(int& argc, char** argv, const StudioOptions& options = {});

#pragma once

// The setting ranges that the interface's own checks share with the handlers' setters
// (SettingLimits), for QML: the singleton SettingLimits of module Kivo.Utils 1.0.

#include <QObject>

class SettingLimitsObject : public QObject {
    Q_OBJECT
    // Beyond a QML int: a real.
    Q_PROPERTY(double highestIntensityThreshold READ highestIntensityThreshold CONSTANT)

public:
    using QObject::QObject;

    double highestIntensityThreshold() const;
};

// Registers the singleton with the QML engine.
void registerSettingLimitsObject();

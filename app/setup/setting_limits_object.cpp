/*
 * Exposes the device's highest intensity threshold to QML through a singleton whose factory
 * creates a new object for each engine.
 */
#include "setup/setting_limits_object.h"

#include "setup/setting_limits.h"

#include <QQmlEngine>

double SettingLimitsObject::highestIntensityThreshold() const
{
    return static_cast<double>(SettingLimits::HighestIntensityThreshold);
}

void registerSettingLimitsObject()
{
    qmlRegisterSingletonType<SettingLimitsObject>("Kivo.Utils", 1, 0, "SettingLimits",
                                                  [](QQmlEngine*, QJSEngine*) -> QObject* { return new SettingLimitsObject; });
}

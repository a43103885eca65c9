// Headers that nearly every file of the program's code parses (the library's system headers,
// Qt Core, Gui and Qml), compiled once into a precompiled header. System headers only: the
// program's and the library's own headers stay out of it, so a change to one of them does not
// rebuild every file.
#pragma once

#include "vexa_pch.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QQmlEngine>
#include <QReadWriteLock>
#include <QStringList>
#include <QTimer>
#include <QVariant>

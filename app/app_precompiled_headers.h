// Headers that most of kivo_app's files include, precompiled once for the library (see
// KIVO_APP_PCH in this folder's CMakeLists.txt). Only headers from outside the project belong
// here: a project header would rebuild all of kivo_app whenever it changes. Each file still
// includes what it uses; this list only saves parsing.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <QAbstractItemModel>
#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QVariant>
#include <QVariantMap>

#include <botan/bigint.h>
#include <botan/x509cert.h>

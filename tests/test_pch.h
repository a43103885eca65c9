// Headers that nearly every test program parses, compiled once per build into a precompiled
// header that the test programs share (see tests/CMakeLists.txt).
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QString>
#include <QVariant>

#include <botan/bigint.h>
#include <botan/pubkey.h>
#include <botan/x509cert.h>

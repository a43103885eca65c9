// Headers that nearly every file of the library parses (the standard library, Qt Core and the
// Botan types of the cryptography layer's interface), compiled once into a precompiled header
// that every layer shares. System headers only: the layers' own headers stay out of it, so a
// change to one of them does not rebuild every file.
#pragma once

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QCoreApplication>
#include <QDebug>
#include <QObject>
#include <QString>

#include <botan/bigint.h>
#include <botan/cipher_mode.h>
#include <botan/ec_group.h>
#include <botan/ecdsa.h>
#include <botan/mac.h>
#include <botan/point_gfp.h>
#include <botan/rng.h>
#include <botan/secmem.h>
#include <botan/x509cert.h>

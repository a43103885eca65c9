#pragma once

// The safety checksum of a simulated device, computed by the outside Python reference from the
// device's own checksum image. The test program defines KIVO_PYTHON and
// KIVO_CHECKSUM_REFERENCE_SCRIPT.

#include "sim/safety_checksum_object.h"
#include "sim/safety_gateway_device.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

inline std::optional<uint32_t> referenceChecksumOfDevice(Sim::SafetyGatewayDevice& device)
{
    std::vector<uint8_t> image;
    device.withController(1, [&](Sim::SafetyController& c) { image = Sim::SafetyChecksumObject::image(c.memory()); });
    const QByteArray bytes(reinterpret_cast<const char*>(image.data()), static_cast<qsizetype>(image.size()));
    QProcess process;
    process.start(QStringLiteral(KIVO_PYTHON), {QStringLiteral(KIVO_CHECKSUM_REFERENCE_SCRIPT), QStringLiteral("--hex"),
                                                QString::fromLatin1(bytes.toHex())});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return std::nullopt;
    bool ok = false;
    const uint32_t crc = QString::fromLatin1(process.readAllStandardOutput()).trimmed().toUInt(&ok, 16);
    return ok ? std::optional<uint32_t>(crc) : std::nullopt;
}

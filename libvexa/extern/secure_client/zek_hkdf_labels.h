#pragma once

// HKDF-Expand info labels of the secure session's four keys. The library and the device
// derive the same four keys from the shared secret and must agree on these bytes exactly;
// the device simulator includes this header for that reason. Each label names the
// direction of the data it protects, so that the device uses them mirrored: the key the
// library decrypts with is the key the device encrypts with.

#include <array>
#include <cstdint>

namespace ZekHkdfLabels {

namespace detail {
template <std::size_t N>
constexpr std::array<uint8_t, N - 1> bytesOf(const char (&text)[N])
{
    std::array<uint8_t, N - 1> bytes{};
    for (std::size_t i = 0; i + 1 < N; ++i)
        bytes[i] = static_cast<uint8_t>(text[i]);
    return bytes;
}
} // namespace detail

// Cipher key for data from the device to the library.
inline constexpr auto DeviceToLibraryCipher = detail::bytesOf("zek cipher dev-to-lib");
// Cipher key for data from the library to the device.
inline constexpr auto LibraryToDeviceCipher = detail::bytesOf("zek cipher lib-to-dev");
// MAC key for data from the device to the library.
inline constexpr auto DeviceToLibraryMac = detail::bytesOf("zek mac key dev-to-lib");
// MAC key for data from the library to the device.
inline constexpr auto LibraryToDeviceMac = detail::bytesOf("zek mac key lib-to-dev");

// The label lengths are part of the protocol.
static_assert(DeviceToLibraryCipher.size() == 21 && LibraryToDeviceCipher.size() == 21);
static_assert(DeviceToLibraryMac.size() == 22 && LibraryToDeviceMac.size() == 22);

} // namespace ZekHkdfLabels

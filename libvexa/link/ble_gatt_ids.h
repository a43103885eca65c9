#pragma once

// The GATT identifiers of the flame monitor's Bluetooth LE link, as brace text: one service
// with a characteristic the tool writes packets to (write without response) and one the
// device notifies its answers on. Notifications are switched on by writing 01 00 to the
// notify characteristic's client characteristic configuration descriptor (0x2902).
namespace Vexa::BleGattIds {

inline constexpr const char* Service = "{a9501d08-8121-4c06-8770-251df8ed9268}";
inline constexpr const char* WriteCharacteristic = "{21289bb0-a8e5-431c-8eaa-7ea70623e610}";
inline constexpr const char* NotifyCharacteristic = "{df8c724a-05f7-4fbd-bdba-54a71154a958}";
inline constexpr const char* NotificationsOn = "0100"; // hex text of the descriptor value

} // namespace Vexa::BleGattIds

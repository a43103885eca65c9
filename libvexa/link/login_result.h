#pragma once

#include <cstdint>

// Outcome of a user login on a device.
enum class LoginResult : int32_t {
    Failed = 0,
    Succeeded = 1,
    InterfaceLocked = 2, // failed because the device's interface is locked
};

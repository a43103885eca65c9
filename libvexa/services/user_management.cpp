#include "services/user_management.h"

#include <array>

namespace UserManagement {

const std::string& SystemAccount::slotName(int32_t slot)
{
    // Built once, on first use; shared by all threads from then on.
    static const std::array<std::string, kCount> names{
        "Manufacturer",     "Service",       "Recovery (TOTP)",     "Recovery (PUK)",
        "Anonymous Modbus", "Anonymous USB", "Anonymous Bluetooth", "Anonymous Bluetooth Paired",
    };
    static const std::string none;
    return slot >= 0 && slot < kCount ? names[static_cast<size_t>(slot)] : none;
}

} // namespace UserManagement

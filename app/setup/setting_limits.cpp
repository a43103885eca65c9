#include "setup/setting_limits.h"

#include <QDebug>

namespace SettingLimits {

bool accepts(const char* caller, const char* what, int64_t value, Limits limits, std::optional<int64_t> held)
{
    if (limits.contains(value) || (held && *held == value))
        return true;
    qDebug() << caller << "refused:" << what << value << "is outside" << limits.min << "to" << limits.max;
    return false;
}

} // namespace SettingLimits

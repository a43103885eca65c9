#pragma once

#include <string>

// Names of the codes that the protocols and the device report. A code outside a table
// gives the empty string.
namespace String::From {

std::string PlixException(int code);
std::string TavoException(int code);
std::string SafetyException(int code);
std::string OperatingMode(int code);
// Short translated duration such as "1d 1h 1m"; seconds below a minute are dropped.
std::string OperatingTime(unsigned int seconds);

} // namespace String::From

#pragma once

// The device's operating-time counter, object 2640 ("Operational Time", seconds, read by
// operator, technician and manufacturer, written by nobody), which the logs' readers take as
// the time "now" of their entries. It stands still unless a test sets it.

#include "sim/object_server.h"

#include <cstdint>

namespace Sim {

// Defines the object on the server, at 0, unless the server has it already.
void defineOperatingTime(ObjectServer& server);
void setOperatingTime(ObjectServer& server, uint32_t seconds);

} // namespace Sim

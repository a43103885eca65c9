/*
 * Defines the virtual destructors of the abstract link, discovery and stack interfaces.
 */
#include "ble_stack.h"

namespace Vexa {

GattLink::~GattLink() = default;
BleDiscovery::~BleDiscovery() = default;
BleStack::~BleStack() = default;

} // namespace Vexa

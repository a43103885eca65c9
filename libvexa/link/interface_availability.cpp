/*
 * Fixed answers: Modbus TCP is never offered, USB always is.
 */
#include "interface_availability.h"

namespace InterfaceAvailability {

bool checkModbusTCP()
{
    return false;
}

bool checkUSB()
{
    return true;
}

} // namespace InterfaceAvailability

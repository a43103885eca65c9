/*
 * Keeps the last known availability of four kinds of device link, answered by the owned
 * InterfaceProbe; the default constructor uses the system probe. check asks the probe about each
 * kind and emits a kind's changed signal only when its answer differs from the stored one. Every
 * flag starts false, so the first check signals each kind found available.
 */
#include "shell/startup/communication_interfaces.h"

#include "shell/startup/interface_probe.h"

CommunicationInterfaces::CommunicationInterfaces()
    : CommunicationInterfaces(InterfaceProbe::createSystem())
{
}

CommunicationInterfaces::CommunicationInterfaces(std::unique_ptr<InterfaceProbe> availability)
    : m_availability(std::move(availability))
{
}

CommunicationInterfaces::~CommunicationInterfaces() = default;

void CommunicationInterfaces::check()
{
    // Uses a pointer to the signal member so one helper can compare, store and signal all four
    // flags.
    const auto update = [this](bool& flag, bool now, void (CommunicationInterfaces::*changed)()) {
        if (flag == now)
            return;
        flag = now;
        emit(this->*changed)();
    };
    update(m_ble, m_availability->checkBLE(), &CommunicationInterfaces::isBLEAvailableChanged);
    update(m_modbusRtu, m_availability->checkModbusRTU(), &CommunicationInterfaces::isModbusRTUAvailableChanged);
    update(m_modbusTcp, m_availability->checkModbusTCP(), &CommunicationInterfaces::isModbusTCPAvailableChanged);
    update(m_usb, m_availability->checkUSB(), &CommunicationInterfaces::isUSBAvailableChanged);
}

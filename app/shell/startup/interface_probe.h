#pragma once

#include <memory>

// Which kinds of device link can be used right now. CommunicationInterfaces asks one of
// these; tests hand it a double. The system probe answers with the platform's own queries
// until the library's transports offer theirs.
class InterfaceProbe {
public:
    virtual ~InterfaceProbe() = default;

    virtual bool checkBLE() = 0;
    virtual bool checkModbusRTU() = 0;
    virtual bool checkModbusTCP() = 0;
    virtual bool checkUSB() = 0;

    // The platform's answers: a Bluetooth adapter that is not powered off, a serial port that
    // opens for reading and writing, no Modbus TCP, and USB always.
    static std::unique_ptr<InterfaceProbe> createSystem();
};

#pragma once

// The system's serial port, which starts a bootloader's rb once the sender has cleared the
// port (see Sim::RbBootloader).

#include "session/ymodem_port.h"
#include "sim/rb_bootloader.h"

#include <vector>

class RbStartingPort : public YModem::SerialPort {
public:
    explicit RbStartingPort(std::vector<Sim::RbBootloader*> bootloaders) : m_bootloaders(std::move(bootloaders)) {}
    bool open(const QString& location) override
    {
        m_location = location;
        return SerialPort::open(location);
    }
    void reset() override
    {
        SerialPort::reset();
        for (Sim::RbBootloader* bootloader : m_bootloaders)
            if (bootloader->location() == m_location)
                bootloader->start();
    }

private:
    std::vector<Sim::RbBootloader*> m_bootloaders;
    QString m_location;
};

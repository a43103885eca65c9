#pragma once

#include "link/modbus_master.h"

#include <cstdint>
#include <memory>

// The process's Modbus master kit. Making the initializer sets the kit up (the machine's
// serial-port list and the libmodbus master behind it); every transport and scanner takes the
// one live instance, and the next instance() after the last holder has gone sets the kit up
// anew.
class ModbusInitializerImpl {
    struct Key {
        explicit Key() = default;
    };

public:
    explicit ModbusInitializerImpl(Key);
    ModbusInitializerImpl(const ModbusInitializerImpl&) = delete;
    ModbusInitializerImpl& operator=(const ModbusInitializerImpl&) = delete;

    // The live instance, made (and the kit set up) when none is alive. Checking and making
    // are one step under a process-wide mutex.
    static std::shared_ptr<ModbusInitializerImpl> instance();
    // How often the kit has been set up in this process.
    static uint64_t initialisations();

    // Masters on the machine's serial ports.
    const std::shared_ptr<Vexa::ModbusKit>& kit() const { return m_kit; }

private:
    const std::shared_ptr<Vexa::ModbusKit> m_kit;
};

#pragma once

#include "link/modbus_master.h"
#include "link/modbus_rtu_kit.h"

#include <chrono>
#include <memory>
#include <set>
#include <span>

namespace ModbusTest {

// A Modbus kit whose masters wait long for the slaves that are there and briefly for every
// absent address, so that a scan of the whole address range stays short and a slow answer of a
// present slave on a loaded machine is not mistaken for silence. Time-outs the scanner sets
// itself are recorded and otherwise ignored. A present slave that answers every read may get
// a longer wait than the default; one that leaves reads unanswered on purpose costs it each time.
class PresentSlavesWaitLonger : public Vexa::ModbusKit {
public:
    static constexpr std::chrono::milliseconds kAnsweringSlave{30000};

    PresentSlavesWaitLonger(std::shared_ptr<Vexa::ModbusKit> inner, std::set<uint8_t> present,
                            std::chrono::milliseconds absentTimeout,
                            std::chrono::milliseconds presentTimeout = std::chrono::milliseconds(5000))
        : m_inner(std::move(inner)), m_present(std::move(present)), m_absentTimeout(absentTimeout),
          m_presentTimeout(presentTimeout)
    {
    }

    const Vexa::SerialPortList& serialPorts() const override { return m_inner->serialPorts(); }
    std::unique_ptr<Vexa::ModbusMaster> open(uint8_t portNumber) override
    {
        auto master = m_inner->open(portNumber);
        return master ? std::make_unique<Master>(std::move(master), m_present, m_absentTimeout, m_presentTimeout)
                      : nullptr;
    }

private:
    class Master : public Vexa::ModbusMaster {
    public:
        Master(std::unique_ptr<Vexa::ModbusMaster> inner, std::set<uint8_t> present, std::chrono::milliseconds absentTimeout,
               std::chrono::milliseconds presentTimeout)
            : m_inner(std::move(inner)), m_present(std::move(present)), m_absentTimeout(absentTimeout),
              m_presentTimeout(presentTimeout)
        {
        }
        void setResponseTimeout(std::chrono::milliseconds timeout) override { m_asked = timeout; }
        std::chrono::milliseconds responseTimeout() const override { return m_asked; }
        Vexa::ModbusReply rawRequest(uint8_t slave, uint8_t function, std::span<const uint8_t> data,
                                     std::span<uint8_t> response) override
        {
            waitFor(slave);
            return m_inner->rawRequest(slave, function, data, response);
        }
        Vexa::ModbusReply readHoldingRegisters(uint8_t slave, uint16_t start, std::span<uint16_t> registers) override
        {
            waitFor(slave);
            return m_inner->readHoldingRegisters(slave, start, registers);
        }

    private:
        void waitFor(uint8_t slave)
        {
            m_inner->setResponseTimeout(m_present.count(slave) != 0 ? m_presentTimeout : m_absentTimeout);
        }

        std::unique_ptr<Vexa::ModbusMaster> m_inner;
        std::set<uint8_t> m_present;
        std::chrono::milliseconds m_absentTimeout;
        std::chrono::milliseconds m_presentTimeout;
        std::chrono::milliseconds m_asked{1000};
    };

    std::shared_ptr<Vexa::ModbusKit> m_inner;
    std::set<uint8_t> m_present;
    std::chrono::milliseconds m_absentTimeout;
    std::chrono::milliseconds m_presentTimeout;
};

} // namespace ModbusTest

#pragma once

#include "objects/interface_scanner.h"

#include <chrono>
#include <functional>
#include <random>
#include <string>

// Stands in for a scanner of a link the system cannot reach (Modbus TCP): each scan invents
// 5 to 10 devices with random names, addresses and states, one every 200 ms. Every scanner
// starts its random engine from the same seed, so the invented devices are the same each time.
// Stopping does not end a scan: the remaining devices are still handed out.
class InterfaceScannerDummy : public InterfaceScanner {
public:
    using Pause = std::function<void(std::chrono::milliseconds)>;
    static constexpr std::chrono::milliseconds NextDelay{200};

    // pause defaults to sleeping the calling thread; tests pass their own.
    explicit InterfaceScannerDummy(Vexa::Connection::Type type, Pause pause = {});

protected:
    bool doIsScanning() override { return m_remaining > 0; }
    bool doStart() override;
    std::shared_ptr<Vexa::Connection> doNext() override;
    bool doStop() override { return true; }

private:
    // Uniform in [low, high], the same on every platform for the same engine state.
    uint32_t uniform(uint32_t low, uint32_t high);
    bool randomEven() { return uniform(0, 100) % 2 == 0; }
    bool randomThird() { return uniform(0, 100) % 3 == 0; }
    std::string randomUuid();
    std::string randomDigits(int count);
    std::string randomAddress();

    const Vexa::Connection::Type m_type;
    int32_t m_remaining = 0;
    std::mt19937 m_engine; // default seed 5489
    Pause m_pause;
};

// Scanning: vexa_scanStartBLE, vexa_scanStartModbus, vexa_scanStartUSB, vexa_scanNext,
// vexa_scanStop and vexa_serialNumber.

#include "capi/vexa.h"

#include "capi/c_entry.h"
#include "capi/session_state.h"
#include "link/interface_availability.h"

#include <QCoreApplication>

#include <cstring>

using Vexa::Capi::guarded;
using Vexa::Capi::SessionState;

namespace {

// Starts a scan of one kind: the old scan stopped and its list emptied, then the kind's
// availability check; a new scanner only when the check passes.
uint8_t startScan(bool (*available)(), std::unique_ptr<InterfaceScanner> (*create)())
{
    SessionState& state = SessionState::process();
    state.stopScanAndClear();
    if (!available())
        return 0;
    state.setActiveScanner(create());
    const auto& scanner = state.activeScanner();
    if (!scanner)
        return 0;
    scanner->scanStart();
    return scanner->isScanning() ? 1 : 0;
}

bool modbusAvailable()
{
    return InterfaceAvailability::checkModbusRTU();
}

// The check asks the application object for the Bluetooth permission: a host without one
// gets the interface's own first, else Bluetooth would never be available to it.
bool bleAvailable()
{
    SessionState::process().ensureApplication();
    return InterfaceAvailability::checkBLE();
}

} // namespace

extern "C" {

uint8_t vexa_scanStartBLE(void)
{
    return guarded("vexa_scanStartBLE", uint8_t{0},
                   [] { return startScan(&bleAvailable, &InterfaceScanner::createBLE); });
}

uint8_t vexa_scanStartModbus(void)
{
    return guarded("vexa_scanStartModbus", uint8_t{0},
                   [] { return startScan(&modbusAvailable, &InterfaceScanner::createModbusRTU); });
}

uint8_t vexa_scanStartUSB(void)
{
    return guarded("vexa_scanStartUSB", uint8_t{0},
                   [] { return startScan(&InterfaceAvailability::checkUSB, &InterfaceScanner::createUSB); });
}

int32_t vexa_scanNext(void)
{
    return guarded("vexa_scanNext", int32_t{-1}, []() -> int32_t {
        SessionState& state = SessionState::process();
        const auto& scanner = state.activeScanner();
        if (!scanner)
            return -1;
        // Without an event loop of the host's, each poll lets the Bluetooth discovery progress.
        if (state.ownsApplication())
            QCoreApplication::processEvents();
        auto connection = scanner->scanNext();
        if (!connection)
            return -1;
        auto& found = state.scannedConnections();
        found.push_back(std::move(connection));
        return static_cast<int32_t>(found.size() - 1);
    });
}

uint8_t vexa_scanStop(void)
{
    return guarded("vexa_scanStop", uint8_t{0}, []() -> uint8_t {
        const auto& scanner = SessionState::process().activeScanner();
        return scanner && scanner->scanStop() ? 1 : 0;
    });
}

uint8_t vexa_serialNumber(uint32_t index, char* dst, uint16_t dstLen)
{
    return guarded("vexa_serialNumber", uint8_t{0}, [&]() -> uint8_t {
        const auto& found = SessionState::process().scannedConnections();
        if (index >= found.size() || (dst == nullptr && dstLen != 0))
            return 0;
        // The Bluetooth name, not the serial-number text of the record.
        const std::string& name = found[index]->info().displayName;
        if (dstLen < name.size())
            return 0;
        if (!name.empty())
            std::memcpy(dst, name.data(), name.size());
        if (dstLen > name.size())
            dst[name.size()] = '\0';
        return 1;
    });
}

} // extern "C"

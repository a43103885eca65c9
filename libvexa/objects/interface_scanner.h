#pragma once

#include "link/connection.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace Vexa {
class ProtocolBase;
}

// Finds the flame monitors reachable over one kind of link and hands them out one at a time
// as connections whose information it has filled. The scan worker creates a scanner for the
// interface the user chose, starts it, pulls connections until it stops and, for Bluetooth
// LE, asks it to refresh connections already shown.
//
// Each kind of link implements the protected slots; the public operations add the checks
// common to all of them. A scanner is used by one thread at a time.
class InterfaceScanner {
public:
    virtual ~InterfaceScanner();
    InterfaceScanner(const InterfaceScanner&) = delete;
    InterfaceScanner& operator=(const InterfaceScanner&) = delete;

    // True at once when already scanning.
    bool scanStart();
    // The next device found, or null when none is ready yet or none is left; null when not
    // scanning.
    std::shared_ptr<Vexa::Connection> scanNext();
    // True when not scanning.
    bool scanStop();
    bool isScanning();
    // A fresher view of a connection already handed out; null when not scanning.
    std::shared_ptr<Vexa::Connection> updateConnection(std::shared_ptr<Vexa::Connection> connection);

    // The scanner for a kind of link, not yet scanning; null for a kind without scanner.
    // Made by the factory set with setFactory when there is one.
    static std::unique_ptr<InterfaceScanner> create(Vexa::Connection::Type type);
    using Factory = std::function<std::unique_ptr<InterfaceScanner>(Vexa::Connection::Type)>;
    // Replaces the scanners that create makes (scanners on simulated links in tests); an
    // empty factory gives the library's own again. Returns the factory it replaced. Safe to
    // call while another thread creates a scanner.
    static Factory setFactory(Factory factory);
    static std::unique_ptr<InterfaceScanner> createBLE();
    static std::unique_ptr<InterfaceScanner> createUSB();
    static std::unique_ptr<InterfaceScanner> createModbusRTU();
    static std::unique_ptr<InterfaceScanner> createModbusTCP();

    // FlameMonitor when the product line of the device type code is that of the flame
    // monitors, whatever its division.
    static Vexa::Connection::DeviceType deviceIdToDeviceType(uint64_t id);

protected:
    InterfaceScanner() = default;

    virtual bool doIsScanning() = 0;
    virtual bool doStart() = 0;
    virtual std::shared_ptr<Vexa::Connection> doNext() = 0;
    // Returns the connection unchanged.
    virtual std::shared_ptr<Vexa::Connection> doUpdate(std::shared_ptr<Vexa::Connection> connection);
    virtual bool doStop() = 0;

    // Identifies the device behind the connection over the plain link (no login): the
    // device's identify reply, or a read of the identity objects when that reply is empty.
    // Starts from the connection's current information; nothing when the link cannot be
    // opened or the device does not answer. The link is closed again on return.
    static std::optional<Vexa::Connection::Information> readDeviceInfo(std::shared_ptr<Vexa::Connection> connection);
    // The same over a transport of the caller's.
    static std::optional<Vexa::Connection::Information> readDeviceInfo(std::shared_ptr<Vexa::Connection> connection,
                                                                       std::shared_ptr<Vexa::ProtocolBase> transport);
};

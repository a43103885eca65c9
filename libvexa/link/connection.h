#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace Vexa {

// The transport data of each connection kind, and the state of a flame monitor; used through
// Connection::Information.
namespace ConnectionTransport {
struct Ble {
    int32_t signalQuality = 0;
};
struct Usb {};
struct ModbusRtu {
    std::string comPort;
    int32_t slaveAddress = 0;
};
struct ModbusTcp {
    std::string ipAddress;
};
struct None {};
struct FlameMonitorState {
    bool flameOn = false;
    bool securityCertified = false;
    bool setupFlag = false;
};
} // namespace ConnectionTransport

// One device link found by an interface scanner: its name (the link's identity in lists and
// settings), the transport data of its kind and what the scanner learned about the device.
// Transports that need a handle of their own (USB device, serial port, Bluetooth record)
// derive from this class.
class Connection {
public:
    enum class Type : int32_t { BLE = 0, USB = 1, ModbusRTU = 2, ModbusTCP = 3, None = 4 };
    enum class DeviceType : int32_t { OtherDevice = 0, FlameMonitor = 1 };

    struct Information {
        using Ble = ConnectionTransport::Ble;
        using Usb = ConnectionTransport::Usb;
        using ModbusRtu = ConnectionTransport::ModbusRtu;
        using ModbusTcp = ConnectionTransport::ModbusTcp;
        using None = ConnectionTransport::None;
        using FlameMonitorState = ConnectionTransport::FlameMonitorState;

        // The alternative's index equals the connection's Type.
        std::variant<Ble, Usb, ModbusRtu, ModbusTcp, None> transport;
        DeviceType deviceType = DeviceType::OtherDevice;
        uint16_t protocolRevisionCommon = 0;
        uint16_t protocolRevisionSpecific = 0;
        std::string displayName;
        std::string deviceName;
        std::string deviceSN;
        bool hasCriticalError = false;
        bool hasError = false;
        bool hasWarning = false;
        bool hasInformation = false;
        std::optional<FlameMonitorState> flameMonitor;
    };

    // A type outside 0 to 4 gets the Bluetooth LE alternative, as the default record has.
    Connection(Type type, std::string name);
    virtual ~Connection();

    const Information& info() const { return m_info; }
    void setInfo(Information info) { m_info = std::move(info); }

    std::string_view uuid() const { return m_name; }

    bool secureCom() const { return m_secureCom; }
    void setSecureCom(bool secure) { m_secureCom = secure; }

private:
    const std::string m_name;
    Information m_info;
    bool m_secureCom = false;
};

using ConnectionPtr = std::shared_ptr<Connection>;

} // namespace Vexa

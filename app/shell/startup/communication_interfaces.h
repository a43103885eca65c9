#pragma once

#include <QObject>

#include <memory>

class InterfaceProbe;

// Tells the interface-selection screen which kinds of device link can be used now. The
// screen calls check() when it opens and then once a second; only answers that changed are
// signalled.
class CommunicationInterfaces : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isBLEAvailable READ isBLEAvailable NOTIFY isBLEAvailableChanged)
    Q_PROPERTY(bool isModbusRTUAvailable READ isModbusRTUAvailable NOTIFY isModbusRTUAvailableChanged)
    Q_PROPERTY(bool isModbusTCPAvailable READ isModbusTCPAvailable NOTIFY isModbusTCPAvailableChanged)
    Q_PROPERTY(bool isUSBAvailable READ isUSBAvailable NOTIFY isUSBAvailableChanged)

public:
    // Asks the platform (QML creates it this way).
    CommunicationInterfaces();
    explicit CommunicationInterfaces(std::unique_ptr<InterfaceProbe> availability);
    ~CommunicationInterfaces() override;

    virtual bool isBLEAvailable() const { return m_ble; }
    virtual bool isModbusRTUAvailable() const { return m_modbusRtu; }
    virtual bool isModbusTCPAvailable() const { return m_modbusTcp; }
    virtual bool isUSBAvailable() const { return m_usb; }

signals:
    void isBLEAvailableChanged();
    void isModbusRTUAvailableChanged();
    void isModbusTCPAvailableChanged();
    void isUSBAvailableChanged();

public slots:
    void check();

private:
    std::unique_ptr<InterfaceProbe> m_availability;
    bool m_ble = false;
    bool m_modbusRtu = false;
    bool m_modbusTcp = false;
    bool m_usb = false;
};

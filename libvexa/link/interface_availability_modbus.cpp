/*
 * Probes Modbus RTU by opening each listed serial port read-write in turn; the first one that
 * opens is closed at once and answers true.
 */
#include "interface_availability.h"

#include "link/serial_ports.h"

#include <QSerialPort>
#include <QString>

namespace InterfaceAvailability {

bool checkModbusRTU()
{
    return checkModbusRTU(*Vexa::SerialPortList::system());
}

bool checkModbusRTU(const Vexa::SerialPortList& ports)
{
    for (const Vexa::SerialPort& port : ports.available()) {
        // A fresh QSerialPort per port, so a failed open leaves nothing behind for the next
        // candidate.
        QSerialPort serial;
        serial.setPortName(QString::fromStdString(port.location));
        if (serial.open(QIODevice::ReadWrite)) {
            serial.close();
            return true;
        }
    }
    return false;
}

} // namespace InterfaceAvailability

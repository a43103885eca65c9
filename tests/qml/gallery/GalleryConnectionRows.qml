import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: connection rows of every link type, signal level and device state, each in a plain
// row as the overview's list rows hold them.
CustomPage {
    width: 500
    height: 800

    component RowFrame: Rectangle {
        default property alias content: holder.data
        width: parent.width
        height: holder.childrenRect.height + 2 * AppStyle.standardMargin
        radius: AppStyle.standardRadius
        color: AppStyle.colorPrimary
        border.color: AppStyle.colorButtonBorder
        Item {
            id: holder
            x: AppStyle.standardMargin
            y: AppStyle.standardMargin
            width: parent.width - 2 * AppStyle.standardMargin
            height: childrenRect.height
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 4

        RowFrame { Connection { width: parent.width; connectionType: Connection.USB; deviceType: Connection.FlameMonitor; flameOn: true
                           displayName: "Boiler house 1"; deviceName: "KIVO Flame Monitor"; deviceSN: "SIM0000041"; hasWarning: true } }
        RowFrame { Connection { width: parent.width; connectionType: Connection.BLE; signalQuality: Connection.Perfect
                           deviceType: Connection.FlameMonitor; displayName: "Burner north"; deviceName: "KIVO Flame Monitor"
                           deviceSN: "SIM0000042"; hasInformation: true } }
        RowFrame { Connection { width: parent.width; connectionType: Connection.BLE; signalQuality: Connection.High
                           deviceType: Connection.FlameMonitor; flameOn: true; displayName: "Burner south"
                           deviceName: "KIVO Flame Monitor"; deviceSN: "SIM0000043" } }
        RowFrame { Connection { width: parent.width; connectionType: Connection.BLE; signalQuality: Connection.Decent
                           deviceType: Connection.FlameMonitor; displayName: "Kiln 2"; deviceName: "KIVO Flame Monitor"
                           deviceSN: "SIM0000044"; hasError: true; hasWarning: true } }
        RowFrame { Connection { width: parent.width; connectionType: Connection.BLE; signalQuality: Connection.Low
                           displayName: "Sensor far away"; deviceName: "ORVAN Sensor"; deviceSN: "" } }
        RowFrame { Connection { width: parent.width; connectionType: Connection.MBRTU; deviceType: Connection.FlameMonitor
                           modbusRTUComport: "ttyUSB0"; slaveAddress: "28"; displayName: "Furnace A"
                           deviceName: "KIVO Flame Monitor"; deviceSN: "SIM0000045"; hasCriticalError: true } }
        RowFrame { Connection { width: parent.width; connectionType: Connection.MBTCP; deviceType: Connection.FlameMonitor
                           ipAdress: "192.168.10.17"; rtuOverTCP: true; slaveAddress: "247"; flameOn: true
                           displayName: "Furnace B"; deviceName: "KIVO Flame Monitor"; deviceSN: "SIM0000046" } }
        RowFrame { Connection { width: parent.width; connectionType: Connection.MBTCP; ipAdress: "192.168.10.18"
                           displayName: "Gateway"; deviceName: "ORVAN Sensor"; deviceSN: "SIM0000047"
                           hasError: true; hasWarning: true; hasInformation: true } }
        RowFrame { Connection { width: parent.width; connectionType: 9; displayName: "A device with a very long name that does not fit into its row"
                           deviceName: "An equally long device name that has to be cut at the end"; deviceSN: "SIM0000048" } }
    }
}

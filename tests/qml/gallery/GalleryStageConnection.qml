import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/screens"

// Gallery: the connection stage's device list on Modbus RTU (settings and add buttons in the
// header) with two found devices.
Rectangle {
    width: 500
    height: 420
    color: AppStyle.colorBackground

    ScreenConnectionOverview {
        id: page
        anchors.fill: parent
        connectionListModel: ListModel {
            property int connectionType: 2
            ListElement {
                connectionType: 2; deviceType: 1; signalQuality: 0; modbusRTUComport: "ttyUSB0"; slaveAddress: "28"
                ipAdress: ""; rtuOverTCP: false; displayName: "Boiler house 1"; deviceName: "KIVO Flame Monitor"
                deviceSN: "SIM0000028"; flameOn: true; hasCriticalError: true; hasError: false; hasWarning: false
                hasInformation: false
            }
            ListElement {
                connectionType: 2; deviceType: 1; signalQuality: 0; modbusRTUComport: "ttyUSB0"; slaveAddress: "247"
                ipAdress: ""; rtuOverTCP: false; displayName: "Burner north"; deviceName: "KIVO Flame Monitor"
                deviceSN: "SIM0000247"; flameOn: false; hasCriticalError: false; hasError: false; hasWarning: true
                hasInformation: false
            }
        }
    }
}

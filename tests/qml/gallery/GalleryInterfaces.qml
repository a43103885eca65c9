import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: the interface choice's tiles, available and not, and the serial-port configurator
// with its summary, at its defaults and at the largest settings word.
CustomPage {
    width: 500
    height: 800

    component Tile: Rectangle {
        default property alias content: holder.data
        width: 320
        height: AppStyle.standardButtonHeight + 2 * AppStyle.standardMargin
        radius: AppStyle.standardRadius
        color: AppStyle.colorPrimary
        border.color: AppStyle.colorButtonBorder
        Item {
            id: holder
            anchors.fill: parent
            anchors.margins: AppStyle.standardMargin
        }
    }

    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 6

        Tile { Interface { interfaceImageSource: "qrc:/img/interface_ble.svg"; interfaceName: qsTrId("interface_name_ble"); available: true } }
        Tile { Interface { interfaceImageSource: "qrc:/img/interface_usb.svg"; interfaceName: qsTrId("interface_name_usb"); available: true } }
        Tile { Interface { interfaceImageSource: "qrc:/img/interface_modbus_rtu.svg"; interfaceName: qsTrId("interface_name_mb_rtu") } }
        Tile { Interface { interfaceImageSource: "qrc:/img/interface_modbus_tcp.svg"; interfaceName: qsTrId("interface_name_mb_tcp") } }

        SerialPortConfigurator { id: defaults }
        TextValue { text: defaults.configName; textFormat: Text.RichText }

        SerialPortConfigurator {
            id: largest
            Component.onCompleted: setFromOrvanConfig(1795)
        }
        TextValue { text: largest.configName; textFormat: Text.RichText }
    }
}

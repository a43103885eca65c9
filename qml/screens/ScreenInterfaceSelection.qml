import QtQuick
import QtQml.Models
import Kivo.Style
import Handler.Interfaces 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// First page of the connection stage: the interfaces a device can be reached over, each
// usable only while the computer offers it. Only raises signals; the stage acts on them.
CustomPage {
    id: screen

    // What the computer offers now; checked at once and then every second for as long as
    // the page lives. Tests hand in an object with the same members.
    property QtObject interfaces: CommunicationInterfaces {}

    signal bleSelected()
    signal usbSelected()
    signal modbusRTUSelected()
    signal modbusTCPSelected()

    objectName: "screenInterfaceSelection"
    title: qsTrId("screen_title_interface_selection")

    Timer {
        objectName: "interfaceCheckTimer"
        interval: 1000
        repeat: true
        running: true
        triggeredOnStart: true
        onTriggered: screen.interfaces.check()
    }

    component InterfaceRow: ListItem {
        id: row

        property alias image: content.interfaceImageSource
        property alias name: content.interfaceName
        property alias available: content.available
        signal chosen()

        width: parent.width
        clickEnabled: available
        toolbarEnabled: true
        toolbarMaxButtons: 1
        toolbarButtonModel: ObjectModel {
            CustomToolButton {
                objectName: row.objectName + "Select"
                enabled: row.available
                icon.source: "qrc:/img/arrow_right.svg"
                text: qsTrId("tool_button_select")
                onClicked: row.chosen()
            }
        }
        onClicked: row.chosen()

        Interface { id: content }
    }

    CustomScrollView {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        contentWidth: availableWidth

        Column {
            width: parent.width
            spacing: AppStyle.standardMargin

            InterfaceRow {
                objectName: "interfaceRowBle"
                image: "qrc:/img/interface_ble.svg"
                name: qsTrId("interface_name_ble")
                available: screen.interfaces.isBLEAvailable
                onChosen: screen.bleSelected()
            }
            InterfaceRow {
                objectName: "interfaceRowUsb"
                image: "qrc:/img/interface_usb.svg"
                name: qsTrId("interface_name_usb")
                available: screen.interfaces.isUSBAvailable
                onChosen: screen.usbSelected()
            }
            InterfaceRow {
                objectName: "interfaceRowModbusRtu"
                image: "qrc:/img/interface_modbus_rtu.svg"
                name: qsTrId("interface_name_mb_rtu")
                available: screen.interfaces.isModbusRTUAvailable
                onChosen: screen.modbusRTUSelected()
            }
        }
    }
}

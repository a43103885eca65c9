import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "../scripts/translation.js" as Translation

// The devices the scan of the chosen interface finds: start and stop the scan, set the serial
// port (Modbus RTU), enter a Modbus slave address by hand, and pick a device to connect to.
// Only raises signals; the connection stage turns them into handler calls.
CustomPage {
    id: screen

    property var selectedConnection: null
    property QtObject connectionListModel: null
    property bool showDevOptions: false
    readonly property bool forceSecure: showDevOptions && secureButton.checked
    property int serialPortConfiguration: 1
    // Set by the stage from its handler: the stop button shows while a scan runs.
    property bool isScanning: false
    readonly property int connectionType: connectionListModel ? connectionListModel.connectionType : -1

    signal connectionSelected(var index)
    signal scanStart()
    signal scanStop()
    signal addConnection(int slaveId)
    signal configureSerialPort(int portConfig)

    // Marks the row chosen and asks for its connection; a row chosen before loses its mark.
    function select(item, index) {
        if (selectedConnection)
            selectedConnection.selected = false
        selectedConnection = item
        item.selected = true
        connectionSelected(index)
    }

    function sendSlaveAddress(text) {
        addConnection(parseInt(text, 10))
        addButton.checked = false
    }

    objectName: "screenConnectionOverview"
    title: qsTrId("screen_title_connection_manager")
    subTitle: Translation.interfaceName(connectionType)

    onSerialPortConfigurationChanged: portConfigurator.setFromOrvanConfig(serialPortConfiguration)
    Component.onCompleted: portConfigurator.setFromOrvanConfig(serialPortConfiguration)

    Rectangle {
        id: headerBar
        objectName: "connectionHeaderBar"
        anchors.left: parent.left
        anchors.right: parent.right
        height: AppStyle.standardButtonHeight
        color: AppStyle.colorPrimary

        CustomToolButton {
            id: settingsButton
            objectName: "serialSettingsButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            visible: screen.connectionType === 2
            icon.source: "qrc:/img/settings.svg"
            text: qsTrId("tool_button_settings")
            onClicked: serialPortPopup.open()
        }

        CustomToolBar {
            objectName: "connectionToolBar"
            anchors.left: settingsButton.visible ? settingsButton.right : parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            buttonModel: ObjectModel {
                CustomToolButton {
                    id: secureButton
                    objectName: "secureButton"
                    visible: screen.showDevOptions
                    checkable: true
                    icon.source: "qrc:/img/key.svg"
                    text: "Secure"
                }
                CustomToolButton {
                    objectName: "scanStartButton"
                    visible: !screen.isScanning
                    icon.source: "qrc:/img/scan_start.svg"
                    text: qsTrId("tool_button_scan")
                    onClicked: screen.scanStart()
                }
                CustomToolButton {
                    objectName: "scanStopButton"
                    visible: screen.isScanning
                    blink: screen.isScanning
                    icon.source: "qrc:/img/scan_stop.svg"
                    text: qsTrId("tool_button_scan")
                    onClicked: screen.scanStop()
                }
                CustomToolButton {
                    id: addButton
                    objectName: "addConnectionButton"
                    visible: screen.connectionType === 2 || screen.connectionType === 3
                    checkable: true
                    icon.source: "qrc:/img/plus.svg"
                    text: qsTrId("tool_button_add")
                    onCheckedChanged: checked ? slaveAddressPopup.open() : slaveAddressPopup.close()
                }
            }
        }
    }

    AdjustingGridView {
        id: grid
        objectName: "connectionGrid"
        anchors.top: headerBar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: AppStyle.standardMargin
        // Rows tall enough for every line their interface shows (port and address on Modbus).
        // The row frames its content with two margins on each side (its own and the content's).
        itemHeight: Math.max(AppStyle.defaultListItemHeight, rowMeasure.implicitHeight + 4 * AppStyle.standardMargin)
        model: screen.connectionListModel

        // Measures only: hidden by opacity, as an invisible one would lay out no lines.
        Connection {
            id: rowMeasure
            parent: grid
            opacity: 0
            enabled: false
            width: grid.cellWidth
            connectionType: Math.max(0, screen.connectionType)
        }

        delegate: Item {
            id: cell

            required property int index
            required property var model

            width: grid.cellWidth
            height: grid.cellHeight

            ListItem {
                id: item
                objectName: "connectionItem" + cell.index
                anchors.fill: parent
                anchors.rightMargin: AppStyle.standardMargin
                anchors.bottomMargin: AppStyle.standardMargin
                toolbarEnabled: true
                toolbarMaxButtons: 1
                toolbarButtonModel: ObjectModel {
                    CustomToolButton {
                        objectName: "connectButton" + cell.index
                        icon.source: "qrc:/img/arrow_right.svg"
                        text: qsTrId("tool_button_connect")
                        onClicked: screen.select(item, cell.index)
                    }
                }
                onClicked: screen.select(item, cell.index)

                Connection {
                    connectionType: cell.model.connectionType
                    deviceType: cell.model.deviceType
                    signalQuality: cell.model.signalQuality
                    modbusRTUComport: cell.model.modbusRTUComport
                    slaveAddress: cell.model.slaveAddress
                    ipAdress: cell.model.ipAdress
                    rtuOverTCP: cell.model.rtuOverTCP
                    displayName: cell.model.displayName
                    deviceName: cell.model.deviceName
                    deviceSN: cell.model.deviceSN
                    flameOn: cell.model.flameOn
                    hasCriticalError: cell.model.hasCriticalError
                    hasError: cell.model.hasError
                    hasWarning: cell.model.hasWarning
                    hasInformation: cell.model.hasInformation
                }
            }
        }
    }

    CustomPopup {
        id: serialPortPopup
        objectName: "serialPortPopup"
        x: 0
        y: 0
        width: 400
        height: 300
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape

        Column {
            anchors.fill: parent
            spacing: AppStyle.standardMargin

            SerialPortConfigurator {
                id: portConfigurator
                objectName: "serialPortConfigurator"
                width: parent.width
            }

            CustomButton {
                objectName: "updateConfigurationButton"
                width: parent.width
                text: "Update Configuration"
                onClicked: screen.configureSerialPort(portConfigurator.orvanConfig)
            }
        }
    }

    CustomPopup {
        id: slaveAddressPopup
        objectName: "slaveAddressPopup"
        x: screen.width - width
        y: 0
        width: screen.width / 2
        height: AppStyle.standardButtonHeight + 2 * AppStyle.standardMargin
        closePolicy: Popup.NoAutoClose
        onClosed: addButton.checked = false

        Row {
            anchors.fill: parent
            spacing: AppStyle.standardMargin

            TextPrimary {
                anchors.verticalCenter: parent.verticalCenter
                text: "SlaveID:"
            }

            CustomTextField {
                id: slaveAddressField
                objectName: "slaveAddressField"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - enterButton.width - parent.spacing
                validator: IntValidator { bottom: 1; top: 255 }
                inputMethodHints: Qt.ImhDigitsOnly
                onAccepted: screen.sendSlaveAddress(text)
            }

            CustomToolButton {
                id: enterButton
                objectName: "slaveAddressEnterButton"
                anchors.verticalCenter: parent.verticalCenter
                icon.source: "qrc:/img/done_checklist.svg"
                text: qsTrId("tool_button_enter")
                onClicked: screen.sendSlaveAddress(slaveAddressField.text)
            }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// Content of one row of the found devices: link or signal-strength icon, display name and
// device state; device name and serial number; port or address and slave address. Every
// property takes the same-named role of the connection list model.
Item {
    id: root

    enum ConnectionType { BLE, USB, MBRTU, MBTCP }
    enum DeviceType { ORVANSensor, FlameMonitor }
    enum SignalQuality { Low, Decent, High, Perfect }

    property int connectionType: Connection.ConnectionType.BLE
    property int deviceType: Connection.DeviceType.ORVANSensor
    property int signalQuality: Connection.SignalQuality.Low
    property string modbusRTUComport: "COM0"
    property string slaveAddress: "24"
    property string ipAdress: "1.1.1.1"
    property bool rtuOverTCP: false
    property string displayName: "noname"
    property string deviceName: "KIVO"
    property string deviceSN: "1234567"
    property bool hasCriticalError: false
    property bool hasError: false
    property bool hasWarning: false
    property bool hasInformation: false
    property bool flameOn: false

    readonly property bool isBluetooth: connectionType === Connection.ConnectionType.BLE
    readonly property url linkIconSource: {
        switch (connectionType) {
        case Connection.ConnectionType.USB: return "qrc:/img/interface_usb.svg"
        case Connection.ConnectionType.MBRTU: return "qrc:/img/interface_modbus_rtu.svg"
        case Connection.ConnectionType.MBTCP: return "qrc:/img/interface_modbus_tcp.svg"
        case Connection.ConnectionType.BLE:
            switch (signalQuality) {
            case Connection.SignalQuality.Low: return "qrc:/img/signalquality_low.svg"
            case Connection.SignalQuality.Decent: return "qrc:/img/signalquality_decent.svg"
            case Connection.SignalQuality.High: return "qrc:/img/signalquality_high.svg"
            case Connection.SignalQuality.Perfect: return "qrc:/img/signalquality_perfect.svg"
            }
            break
        }
        return "qrc:/img/default.svg"
    }
    readonly property bool showsPort: connectionType === Connection.ConnectionType.MBRTU
                                      || connectionType === Connection.ConnectionType.MBTCP
    readonly property bool showsSlaveAddress: connectionType === Connection.ConnectionType.MBRTU
                                              || (connectionType === Connection.ConnectionType.MBTCP && rtuOverTCP)

    width: AppStyle.defaultListItemWidth
    implicitWidth: AppStyle.defaultListItemWidth
    height: lines.implicitHeight
    implicitHeight: lines.implicitHeight

    Column {
        id: lines
        width: parent.width
        spacing: AppStyle.standardMargin

        RowLayout {
            width: parent.width
            spacing: AppStyle.standardMargin

            ColoredImage {
                objectName: "connectionLinkIcon"
                Layout.preferredWidth: AppStyle.fontSizeListItemTitle
                Layout.preferredHeight: AppStyle.fontSizeListItemTitle
                Layout.alignment: Qt.AlignVCenter
                source: root.linkIconSource
                color: AppStyle.colorForeground
                // Signal strength is drawn in its own colours.
                overlayEnabled: !root.isBluetooth
            }

            TextListItemTitle {
                objectName: "connectionDisplayName"
                Layout.fillWidth: true
                // As high as the state squares, so rows without any stand as high as the others.
                Layout.minimumHeight: 20
                text: root.displayName
                elide: Text.ElideRight
                lineHeightMode: Text.FixedHeight
                lineHeight: font.pixelSize
                verticalAlignment: Text.AlignVCenter
            }

            DeviceStateIndicator {
                objectName: "connectionDeviceState"
                Layout.alignment: Qt.AlignVCenter
                infoSize: 20
                showFlameStatus: root.deviceType === Connection.DeviceType.FlameMonitor
                isFlameOn: root.flameOn
                hasError: root.hasError || root.hasCriticalError
                hasWarning: root.hasWarning
                hasInformation: root.hasInformation
            }
        }

        RowLayout {
            width: parent.width
            spacing: AppStyle.standardMargin

            TextSecondary {
                objectName: "connectionDeviceName"
                Layout.fillWidth: true
                text: root.deviceName
                elide: Text.ElideRight
                lineHeightMode: Text.FixedHeight
                lineHeight: font.pixelSize
                verticalAlignment: Text.AlignVCenter
            }

            TextSecondary {
                objectName: "connectionSerialNumber"
                visible: root.deviceSN !== ""
                text: qsTrId("short_serial_number") + root.deviceSN
                lineHeightMode: Text.FixedHeight
                lineHeight: font.pixelSize
                verticalAlignment: Text.AlignVCenter
            }
        }

        // Empty for Bluetooth and USB links, yet as high as on the others, so rows of every
        // kind line up in one grid; its texts are made only where they show.
        Loader {
            width: parent.width
            height: AppStyle.fontSizeBar
            active: root.showsPort || root.showsSlaveAddress
            sourceComponent: RowLayout {
                spacing: AppStyle.standardMargin

                TextTertiary {
                    objectName: "connectionPort"
                    visible: root.showsPort
                    text: root.connectionType === Connection.ConnectionType.MBRTU ? root.modbusRTUComport : root.ipAdress
                    font.pixelSize: AppStyle.fontSizeBar
                    lineHeightMode: Text.FixedHeight
                    lineHeight: font.pixelSize
                    verticalAlignment: Text.AlignVCenter
                }

                TextTertiary {
                    objectName: "connectionSlaveAddress"
                    Layout.fillWidth: true
                    visible: root.showsSlaveAddress
                    text: qsTrId("prefix_modbus_slave") + ": " + root.slaveAddress
                    font.pixelSize: AppStyle.fontSizeBar
                    elide: Text.ElideRight
                    lineHeightMode: Text.FixedHeight
                    lineHeight: font.pixelSize
                    verticalAlignment: Text.AlignVCenter
                }

                Item {
                    Layout.fillWidth: !root.showsSlaveAddress
                    Layout.preferredHeight: AppStyle.fontSizeBar
                }
            }
        }

        Item {
            objectName: "connectionSpacer"
            width: 1
            height: AppStyle.standardMargin
        }
    }
}

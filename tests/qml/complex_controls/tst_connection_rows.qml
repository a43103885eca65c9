import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Handler.Connection 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "../support"

// Connection rows over link type, signal quality and device flags; interface tiles; the
// serial-port configurator's settings word, its keyboard use, and the word's way through the
// real connection handler and back.
Item {
    id: root

    width: 600
    height: 600

    Component { id: connectionRow; Connection {} }
    Component { id: interfaceTile; Interface {} }
    Component { id: configurator; SerialPortConfigurator {} }
    Component { id: connectionHandler; ConnectionHandler {} }
    Component { id: focusStart; Button { objectName: "focusStart"; text: "before" } }

    // The connection overview's popup in small: the configurator, its update button, and the
    // handler's word coming back into it.
    Component {
        id: overviewPopup
        Column {
            property alias configurator: popupConfigurator
            property var handler: null
            signal configureSerialPort(int config)
            onConfigureSerialPort: function(config) { handler.configureSerialPort(config) }
            SerialPortConfigurator { id: popupConfigurator }
            Button {
                objectName: "updateConfiguration"
                text: "Update Configuration"
                onClicked: parent.configureSerialPort(popupConfigurator.orvanConfig)
            }
            Connections {
                target: handler
                function onSerialPortConfigChanged() { popupConfigurator.setFromOrvanConfig(handler.serialPortConfig) }
            }
        }
    }

    KivoTestCase {
        name: "ConnectionRows"

        function cleanup() {
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        // The text of a part of the third line, "" while it is not shown (or not made).
        function shownText(row, name) {
            const text = findChild(row, name)
            return text && text.visible ? text.text : ""
        }

        function test_enumerations() {
            compare([Connection.BLE, Connection.USB, Connection.MBRTU, Connection.MBTCP], [0, 1, 2, 3])
            compare([Connection.ORVANSensor, Connection.FlameMonitor], [0, 1])
            compare([Connection.Low, Connection.Decent, Connection.High, Connection.Perfect], [0, 1, 2, 3])
        }

        function test_defaults() {
            const row = createTemporaryObject(connectionRow, root)
            compare(row.connectionType, Connection.BLE)
            compare(row.deviceType, Connection.ORVANSensor)
            compare(row.signalQuality, Connection.Low)
            compare([row.modbusRTUComport, row.slaveAddress, row.ipAdress, row.displayName, row.deviceName, row.deviceSN],
                    ["COM0", "24", "1.1.1.1", "noname", "KIVO", "1234567"])
            compare(row.width, AppStyle.defaultListItemWidth)
            compare(row.implicitWidth, AppStyle.defaultListItemWidth)
            tryVerify(function() { return row.height > 0 })
        }

        // Link type x signal quality: the icon, whether it is tinted, and the third line.
        function test_linkLines_data() {
            const usb = "qrc:/img/interface_usb.svg"
            const rows = []
            for (let quality = 0; quality <= 3; ++quality)
                rows.push({ tag: "USB, quality " + quality, type: Connection.USB, quality: quality, icon: usb, tinted: true,
                            port: "", slave: "" })
            const ble = ["low", "decent", "high", "perfect"]
            for (let quality = 0; quality <= 3; ++quality)
                rows.push({ tag: "BLE, quality " + quality, type: Connection.BLE, quality: quality,
                            icon: "qrc:/img/signalquality_" + ble[quality] + ".svg", tinted: false, port: "", slave: "" })
            return rows.concat([
                { tag: "BLE, quality out of range", type: Connection.BLE, quality: 4, icon: "qrc:/img/default.svg", tinted: false,
                  port: "", slave: "" },
                { tag: "Modbus RTU", type: Connection.MBRTU, quality: 3, icon: "qrc:/img/interface_modbus_rtu.svg", tinted: true,
                  port: "ttyUSB3", slave: "Slave address: 28" },
                { tag: "Modbus TCP without RTU", type: Connection.MBTCP, quality: 3, icon: "qrc:/img/interface_modbus_tcp.svg",
                  tinted: true, port: "10.0.0.7", slave: "" },
                { tag: "Modbus TCP with RTU", type: Connection.MBTCP, quality: 0, rtuOverTCP: true,
                  icon: "qrc:/img/interface_modbus_tcp.svg", tinted: true, port: "10.0.0.7", slave: "Slave address: 28" },
                { tag: "unknown type", type: 7, quality: 3, icon: "qrc:/img/default.svg", tinted: true, port: "", slave: "" },
                { tag: "Modbus RTU, German", type: Connection.MBRTU, quality: 0, icon: "qrc:/img/interface_modbus_rtu.svg",
                  tinted: true, port: "ttyUSB3", slave: "Slave-Adresse: 28", german: true },
            ])
        }

        function test_linkLines(data) {
            if (data.german)
                Translator.loadTranslation("de_DE")
            const row = createTemporaryObject(connectionRow, root, {
                connectionType: data.type, signalQuality: data.quality, modbusRTUComport: "ttyUSB3", slaveAddress: 28,
                ipAdress: "10.0.0.7", rtuOverTCP: data.rtuOverTCP === true })
            const icon = part(row, "connectionLinkIcon")
            compare(String(icon.source), data.icon)
            compare(icon.overlayEnabled, data.tinted)
            compareColor(icon.color, AppStyle.colorForeground, "icon tint")
            tryCompare(icon, "width", AppStyle.fontSizeListItemTitle)
            compare(shownText(row, "connectionPort"), data.port)
            compare(shownText(row, "connectionSlaveAddress"), data.slave)
            if (data.slave !== "")
                compare(part(row, "connectionSlaveAddress").font.pixelSize, AppStyle.fontSizeBar)
            // Rows of every link type and state are equally high.
            const other = createTemporaryObject(connectionRow, root, { connectionType: Connection.MBRTU, hasWarning: true })
            tryVerify(function() { return row.height > 0 && other.height > 0 })
            compare(row.height, other.height)
        }

        // Device kind and message flags: what the state squares are given.
        function test_deviceState_data() {
            return [
                { tag: "flame monitor, flame on", device: Connection.FlameMonitor, flame: true, flameSquare: true },
                { tag: "flame monitor, flame off", device: Connection.FlameMonitor, flameSquare: true },
                { tag: "no flame monitor, flame on", device: Connection.ORVANSensor, flame: true, flameSquare: false, empty: true },
                { tag: "critical error alone", device: Connection.ORVANSensor, critical: true, error: true },
                { tag: "error alone", device: Connection.ORVANSensor, errorFlag: true, error: true },
                { tag: "warning alone", device: Connection.ORVANSensor, warning: true },
                { tag: "information alone", device: Connection.ORVANSensor, information: true },
                { tag: "nothing", device: Connection.ORVANSensor, empty: true },
                { tag: "device type out of range", device: 5, flame: true, flameSquare: false, empty: true },
            ]
        }

        function test_deviceState(data) {
            const row = createTemporaryObject(connectionRow, root, {
                deviceType: data.device, flameOn: data.flame === true, hasCriticalError: data.critical === true,
                hasError: data.errorFlag === true, hasWarning: data.warning === true,
                hasInformation: data.information === true })
            const state = part(row, "connectionDeviceState")
            compare(state.showFlameStatus, data.flameSquare === true)
            compare(state.isFlameOn, data.flame === true)
            compare(state.hasError, data.error === true)
            compare(state.hasWarning, data.warning === true)
            compare(state.hasInformation, data.information === true)
            compare(state.infoSize, 20)
            // The squares on screen.
            compare(part(row, "deviceStateFlame").visible, data.flameSquare === true, "flame square")
            compare(part(row, "deviceStateError").visible, data.error === true, "error square")
            compare(part(row, "deviceStateWarning").visible, data.warning === true, "warning square")
            compare(part(row, "deviceStateInformation").visible, data.information === true, "information square")
            if (data.flameSquare)
                compare(String(part(row, "deviceStateFlame").image.source),
                        data.flame ? "qrc:/img/flame_on.svg" : "qrc:/img/flame_off.svg")
            if (data.empty)
                tryCompare(state, "width", 0)
            else
                tryVerify(function() { return state.width >= 20 }, 1000, "a square shows")
        }

        function test_texts() {
            const row = createTemporaryObject(connectionRow, root, {
                displayName: "Boiler 3", deviceName: "KIVO Flame Monitor", deviceSN: "SIM0000042" })
            compare(part(row, "connectionDisplayName").text, "Boiler 3")
            compare(part(row, "connectionDeviceName").text, "KIVO Flame Monitor")
            const serial = part(row, "connectionSerialNumber")
            verify(serial.visible)
            compare(serial.text, "S/N:SIM0000042")
            Translator.loadTranslation("de_DE")
            compare(serial.text, "S/N:SIM0000042")
            row.deviceSN = ""
            verify(!serial.visible)
            // A text's line is exactly as high as its letters.
            const name = part(row, "connectionDisplayName")
            compare(name.lineHeightMode, Text.FixedHeight)
            compare(name.lineHeight, name.font.pixelSize)
        }

        function test_interfaceTile_data() {
            return [
                { tag: "available", available: true },
                { tag: "not available", available: false },
            ]
        }

        function test_interfaceTile(data) {
            const tile = createTemporaryObject(interfaceTile, root, {
                interfaceImageSource: "qrc:/img/interface_usb.svg", interfaceName: "USB", available: data.available })
            compare([tile.width, tile.height], [300, AppStyle.standardButtonHeight])
            const picture = part(tile, "interfacePicture")
            compare(picture.opacity, data.available ? 1.0 : 0.3)
            compare([picture.width, picture.height], [tile.height, tile.height])
            compare(String(picture.source), "qrc:/img/interface_usb.svg")
            const name = part(tile, "interfaceName")
            compare(name.text, "USB")
            compareColor(name.color, data.available ? AppStyle.colorForeground : AppStyle.colorForegroundDisabled, "name")
            compare(name.opacity, 1.0)
        }

        function test_interfaceTileDefaults() {
            const tile = createTemporaryObject(interfaceTile, root)
            compare(String(tile.interfaceImageSource), "qrc:/img/default.svg")
            compare(tile.interfaceName, "<no name>")
            compare(tile.available, false)
        }

        function checkedButtons(editor, prefix, count) {
            const checked = []
            for (let i = 0; i < count; ++i)
                if (part(editor, prefix + i).checked)
                    checked.push(i)
            return checked
        }

        function test_configuratorDefaults() {
            const editor = createTemporaryObject(configurator, root)
            compare(editor.orvanConfig, 1)
            compare(editor.baudRate, 19200)
            compare(editor.stopBits, 1)
            compare(editor.configName, "19200 Baud<br>No Parity<br>1 Stop bit")
            compare(part(editor, "baudRate3").text, "57600 Baud")
            compare(checkedButtons(editor, "baudRate", 4), [1])
            compare(checkedButtons(editor, "parity", 3), [0])
            compare(checkedButtons(editor, "stopBits", 2), [0])
            verify(editor.implicitWidth > 0 && editor.implicitHeight > 0)
        }

        function test_setFromOrvanConfig_data() {
            return [
                { tag: "1795", word: 1795, baud: [3], parity: [2], stop: [1], parityValue: 3, config: 1795,
                  name: "57600 Baud<br>Even Parity<br>2 Stop bits" },
                { tag: "0", word: 0, baud: [0], parity: [0], stop: [0], parityValue: 0, config: 0,
                  name: "9600 Baud<br>No Parity<br>1 Stop bit" },
                { tag: "odd parity", word: 0x401, baud: [1], parity: [1], stop: [0], parityValue: 2, config: 0x401,
                  name: "19200 Baud<br>Odd Parity<br>1 Stop bit" },
                { tag: "parity code 1", word: 0x202, baud: [2], parity: [], stop: [0], parityValue: 1, config: 0x202,
                  name: "38400 Baud<br>Parity 1<br>1 Stop bit" },
                { tag: "stray bits 2 to 7 dropped", word: 0xFD, baud: [1], parity: [0], stop: [0], parityValue: 0, config: 1,
                  name: "19200 Baud<br>No Parity<br>1 Stop bit" },
                { tag: "stray bits 11 to 15 dropped", word: 0xF900, baud: [0], parity: [0], stop: [1], parityValue: 0,
                  config: 0x100, name: "9600 Baud<br>No Parity<br>2 Stop bits" },
                { tag: "every bit set", word: 0xFFFF, baud: [3], parity: [2], stop: [1], parityValue: 3, config: 1795,
                  name: "57600 Baud<br>Even Parity<br>2 Stop bits" },
            ]
        }

        function test_setFromOrvanConfig(data) {
            const editor = createTemporaryObject(configurator, root)
            editor.setFromOrvanConfig(data.word)
            compare(editor.orvanConfig, data.config)
            verify(editor.orvanConfig <= 1795)
            compare(editor.configName, data.name)
            compare(part(editor, "details").parityValue, data.parityValue)
            compare(checkedButtons(editor, "baudRate", 4), data.baud)
            compare(checkedButtons(editor, "parity", 3), data.parity)
            compare(checkedButtons(editor, "stopBits", 2), data.stop)
        }

        function test_configuratorByMouse() {
            const editor = createTemporaryObject(configurator, root)
            mouseClick(part(editor, "baudRate0"))
            mouseClick(part(editor, "parity2"))
            mouseClick(part(editor, "stopBits1"))
            compare(editor.orvanConfig, 0 | (1 << 8) | (3 << 9))
            compare(editor.baudRate, 9600)
            compare(editor.stopBits, 2)
            // One choice per column; a click on the chosen one keeps it.
            mouseClick(part(editor, "parity2"))
            compare(checkedButtons(editor, "parity", 3), [2])
            mouseClick(part(editor, "parity1"))
            compare(checkedButtons(editor, "parity", 3), [1])
            compare(editor.orvanConfig, (1 << 8) | (2 << 9))
            // The word set afterwards still moves the buttons the user clicked.
            editor.setFromOrvanConfig(3)
            compare(checkedButtons(editor, "baudRate", 4), [3])
            compare(checkedButtons(editor, "parity", 3), [0])
            compare(checkedButtons(editor, "stopBits", 2), [0])
        }

        // Tab goes from column to column onto the chosen button, the arrow keys choose within a
        // column, Space chooses the focused one.
        function test_configuratorByKeyboard() {
            const before = createTemporaryObject(focusStart, root)
            const editor = createTemporaryObject(configurator, root, { y: 60 })
            editor.setFromOrvanConfig(0x201) // 19200 Baud, parity code 1: no parity button chosen
            before.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Tab)
            verify(part(editor, "baudRate1").activeFocus, "Tab enters the baud rates at the chosen one")
            keyClick(Qt.Key_Down)
            verify(part(editor, "baudRate2").activeFocus)
            compare(editor.baudRate, 38400)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down) // past the end: stays
            compare(editor.baudRate, 57600)
            verify(part(editor, "baudRate3").activeFocus)
            keyClick(Qt.Key_Up)
            compare(editor.baudRate, 38400)
            compare(checkedButtons(editor, "baudRate", 4), [2])

            keyClick(Qt.Key_Tab)
            verify(part(editor, "parity0").activeFocus, "without a chosen parity Tab enters at the first")
            compare(part(editor, "details").parityValue, 1)
            keyClick(Qt.Key_Space)
            compare(checkedButtons(editor, "parity", 3), [0])
            compare(part(editor, "details").parityValue, 0)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Down)
            compare(part(editor, "details").parityValue, 3)
            keyClick(Qt.Key_Space) // the chosen one stays chosen
            compare(checkedButtons(editor, "parity", 3), [2])

            keyClick(Qt.Key_Tab)
            verify(part(editor, "stopBits0").activeFocus)
            keyClick(Qt.Key_Down)
            compare(editor.stopBits, 2)
            compare(editor.orvanConfig, 2 | (1 << 8) | (3 << 9))

            keyClick(Qt.Key_Backtab)
            verify(part(editor, "parity2").activeFocus, "Shift+Tab goes back to the chosen parity")
            keyClick(Qt.Key_Backtab)
            verify(part(editor, "baudRate2").activeFocus)
        }

        // The word goes to the real handler whole and comes back unchanged: the editor keeps its
        // stop bits and parity.
        function test_wordThroughTheHandler() {
            const handler = createTemporaryObject(connectionHandler, root)
            compare(handler.serialPortConfig, 1)
            const popup = createTemporaryObject(overviewPopup, root, { handler: handler })
            const editor = popup.configurator
            mouseClick(part(editor, "baudRate3"))
            mouseClick(part(editor, "parity2"))
            mouseClick(part(editor, "stopBits1"))
            compare(editor.orvanConfig, 1795)
            mouseClick(part(popup, "updateConfiguration"))
            compare(handler.serialPortConfig, 1795)
            compare(editor.orvanConfig, 1795)
            compare(editor.stopBits, 2)
            compare(editor.configName, "57600 Baud<br>Even Parity<br>2 Stop bits")
            compare(checkedButtons(editor, "parity", 3), [2])
            compare(checkedButtons(editor, "stopBits", 2), [1])
            // A word from elsewhere reaches the editor through the handler.
            handler.configureSerialPort(0x400)
            compare(editor.orvanConfig, 0x400)
            compare(editor.configName, "9600 Baud<br>Odd Parity<br>1 Stop bit")
        }
    }
}

import QtQuick
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.Connection 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "../support"

// The real connection handler scans simulated monitors on each interface; a grid of
// connection rows, bound to its list model role by role, shows what it finds while Qt's model
// checker watches the model.
Item {
    id: root

    width: 600
    height: 700

    property ConnectionHandler handler: null

    Component { id: simulatedInterfaces; SimulatedInterfaces {} }
    Component { id: connectionHandler; ConnectionHandler {} }

    GridView {
        id: grid
        anchors.fill: parent
        cellWidth: AppStyle.defaultListItemWidth + AppStyle.standardMargin
        cellHeight: 80
        model: root.handler ? root.handler.connectionListModel : null
        // A plain row around each connection, as the overview's list rows hold them.
        delegate: Rectangle {
            objectName: "connectionRow"
            width: AppStyle.defaultListItemWidth
            height: row.implicitHeight + 2 * AppStyle.standardMargin
            radius: AppStyle.standardRadius
            color: AppStyle.colorPrimary
            property alias connection: row
            Connection {
                id: row
                x: AppStyle.standardMargin
                y: AppStyle.standardMargin
                width: parent.width - 2 * AppStyle.standardMargin
                connectionType: model.connectionType
                deviceType: model.deviceType
                signalQuality: model.signalQuality
                modbusRTUComport: model.modbusRTUComport
                slaveAddress: model.slaveAddress
                ipAdress: model.ipAdress
                rtuOverTCP: model.rtuOverTCP
                displayName: model.displayName
                deviceName: model.deviceName
                deviceSN: model.deviceSN
                flameOn: model.flameOn
                hasCriticalError: model.hasCriticalError
                hasError: model.hasError
                hasWarning: model.hasWarning
                hasInformation: model.hasInformation
            }
        }
    }

    KivoTestCase {
        name: "ConnectionJourney"

        function cleanup() {
            resetLookAndLanguage()
        }

        // The shown rows by display name.
        function rowsByName() {
            const rows = {}
            for (let i = 0; i < grid.contentItem.children.length; ++i) {
                const row = grid.contentItem.children[i]
                if (row.objectName === "connectionRow")
                    rows[row.connection.displayName] = row.connection
            }
            return rows
        }

        function shows(row, expected) {
            compare(String(findChild(row, "connectionLinkIcon").source), expected.icon, expected.name + ": icon")
            compare(findChild(row, "connectionDeviceName").text, expected.deviceName, expected.name)
            compare(findChild(row, "connectionSerialNumber").text, "S/N:" + expected.serial, expected.name)
            const port = findChild(row, "connectionPort")
            compare(port && port.visible ? port.text : "", expected.port || "", expected.name + ": port")
            const slave = findChild(row, "connectionSlaveAddress")
            compare(slave && slave.visible ? slave.text : "", expected.slave || "", expected.name + ": slave address")
            const state = findChild(row, "connectionDeviceState")
            compare(state.showFlameStatus, expected.flameMonitor !== false, expected.name + ": flame square")
            compare(state.isFlameOn, expected.flame === true, expected.name + ": flame")
            compare(state.hasError, expected.error === true, expected.name + ": error square")
            compare(state.hasWarning, expected.warning === true, expected.name + ": warning square")
            compare(state.hasInformation, expected.information === true, expected.name + ": information square")
            compare(findChild(row, "deviceStateFlame").visible, expected.flameMonitor !== false, expected.name + ": flame shown")
            compare(findChild(row, "deviceStateError").visible, expected.error === true, expected.name + ": error shown")
            compare(findChild(row, "deviceStateWarning").visible, expected.warning === true, expected.name + ": warning shown")
        }

        function scan(select, expected, timeout) {
            select()
            tryVerify(function() { return Object.keys(rowsByName()).length === expected.length }, timeout,
                      "rows found: " + JSON.stringify(Object.keys(rowsByName())))
            compare(grid.count, expected.length)
            const rows = rowsByName()
            for (const device of expected) {
                verify(rows[device.name], "no row of " + device.name)
                shows(rows[device.name], device)
            }
        }

        function stopScan() {
            root.handler.scanStop()
            tryVerify(function() { return !root.handler.isScanning }, 5000)
        }

        function test_scannedDevicesInRows() {
            const devices = createTemporaryObject(simulatedInterfaces, root)
            root.handler = createTemporaryObject(connectionHandler, root)
            verify(devices.serve(root.handler), "the simulated devices are there (socat installed?)")
            verify(devices.watchModel(root.handler.connectionListModel))

            // USB and Bluetooth LE name a device by its type code (none for another product
            // line); the Modbus scan reads the device's own name.
            const typeName = "N-MB 2710 TG-1"
            const usb = "qrc:/img/interface_usb.svg"
            scan(function() { root.handler.usbSelected() }, [
                { name: "KIVO USB 1", deviceName: typeName, serial: "SIMUSB0001", icon: usb, flame: true, warning: true },
                { name: "KIVO USB 2", deviceName: "", serial: "SIMUSB0002", icon: usb, flameMonitor: false, error: true, information: true },
            ], 10000)
            stopScan()

            const ble = "qrc:/img/signalquality_"
            scan(function() { root.handler.bleSelected() }, [
                { name: "KIVO BLE 25", deviceName: typeName, serial: "SIMBLE0025", icon: ble + "perfect.svg", flame: true, warning: true },
                { name: "KIVO BLE 50", deviceName: typeName, serial: "SIMBLE0050", icon: ble + "high.svg", flame: true, warning: true },
                { name: "KIVO BLE 68", deviceName: typeName, serial: "SIMBLE0068", icon: ble + "decent.svg", flame: true, warning: true },
                { name: "KIVO BLE 80", deviceName: typeName, serial: "SIMBLE0080", icon: ble + "low.svg", flame: true, warning: true },
            ], 10000)
            // The device clears its warning; the scan's refresh brings it into its row.
            verify(devices.clearBluetoothWarning(1))
            tryVerify(function() { return !rowsByName()["KIVO BLE 50"].hasWarning }, 5000, "the warning is gone from the row")
            const rows = rowsByName()
            verify(!findChild(rows["KIVO BLE 50"], "deviceStateWarning").visible, "no warning square")
            verify(rows["KIVO BLE 25"].hasWarning, "the other rows keep theirs")
            compare(String(findChild(rows["KIVO BLE 50"], "connectionLinkIcon").source), ble + "high.svg")
            stopScan()

            const rtu = "qrc:/img/interface_modbus_rtu.svg"
            // Every address from 28 to 247 is asked once.
            scan(function() { root.handler.modbusRTUSelected() }, [
                { name: "KIVO RTU 28", deviceName: "KIVO Flame Monitor", serial: "SIMRTU028", icon: rtu, port: "ttyKIVO3", slave: "Slave address: 28",
                  flame: true, error: true },
                { name: "KIVO RTU 247", deviceName: "KIVO Flame Monitor", serial: "SIMRTU0247", icon: rtu, port: "ttyKIVO3", slave: "Slave address: 247" },
            ], 30000)
            stopScan()

            compare(devices.modelFindings(), "")
        }
    }
}

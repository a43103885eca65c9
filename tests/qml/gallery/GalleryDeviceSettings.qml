import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/screens"

// Gallery: the Maintenance tab of an operator on a certified device over USB (settings and
// service area locked, user management and audit log for the admin) above the device settings
// of a device with Bluetooth and two outputs, the address edited.
CustomPage {
    id: page

    width: 500
    height: 800

    function prepareScreenshot() {
        settings.sensorType = 9
        settings.currentModbusAddress = 31
        settings.currentModbusComSettings = 1
        settings.currentModbusTermination = 1
        settings.currentTypeCode = [0x120C, 0x1209]
        settings.currentSignalRangeMin = [0, 0]
        settings.currentSignalRangeMax = [25000, 100]
        settings.currentErrorCurrent = [2, 2]
        settings.currentErrorCurrentEnabled = [false, false]
        settings.currentCurrentRange = 0
        settings.numberOfOutputs = 2
        settings.isInitialized = true
        settings.selectedModbusAddress = 32
        settings.checkForChanges()
    }

    ScreenDeviceSettingsAll {
        id: maintenance
        x: 0
        y: 0
        width: page.width
        height: 380
        canDoSetup: false
        canDoManagement: false
        canDoFirmwareUpdate: false
        enableManagementFunctions: true
        showAccessManagement: false
        showUserManagement: true
        showAuditlog: true
        showFirmwareUpdate: true
        enableFirmwareUpdate: true
        showOrvanServiceOptions: false
    }

    ScreenDeviceSettings {
        id: settings
        x: 0
        y: 380
        width: page.width
        height: 420
        hasBluetooth: true
        currentDeviceName: "Boiler house 2"
    }
}

import QtQuick
import "qrc:/simple_controls"

// Stand-in with the inputs and signals the user-management stage wires; its content comes later.
CustomPage {
    id: page
    objectName: "screenUserSecuritySettings"

    property int authRetryCount: 0
    property double authRetryTimeFrame: 0
    property int minimumPasswordLength: 0
    property bool bleEnabled: false
    property bool lockControlElements: false
    property double sessionInactivityTimeout: 0
    property bool anonBleEnabled: false
    property int anonBleRoles: 0
    property bool anonBlePairedEnabled: false
    property int anonBlePairedRoles: 0
    property bool anonModbusEnabled: false
    property int anonModbusRoles: 0
    property bool anonUsbEnabled: false
    property int anonUsbRoles: 0

    signal save()
    signal cancel()

    // Takes the values the handler read from the device.
    function takeSettings(handler) {
        bleEnabled = handler.bleEnabled()
        lockControlElements = handler.contolElementsLocked()
        authRetryTimeFrame = handler.authRetryTimeFrame()
        authRetryCount = handler.authRetryCount()
        minimumPasswordLength = handler.minPasswordLength()
        sessionInactivityTimeout = handler.sessionInactivityTimeout()
        anonBleEnabled = handler.anonymousAccountIsEnabled(6)
        anonBleRoles = handler.anonymousAccountRoles(6)
        anonBlePairedEnabled = handler.anonymousAccountIsEnabled(7)
        anonBlePairedRoles = handler.anonymousAccountRoles(7)
        anonModbusEnabled = handler.anonymousAccountIsEnabled(4)
        anonModbusRoles = handler.anonymousAccountRoles(4)
        anonUsbEnabled = handler.anonymousAccountIsEnabled(5)
        anonUsbRoles = handler.anonymousAccountRoles(5)
    }
}

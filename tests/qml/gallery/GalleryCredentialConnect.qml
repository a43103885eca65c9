import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/dialogs"

// Gallery: a connection refused for a locked account, the naming at the first connection, and
// the role switch opened for a setup (a technician logged in) and for a firmware update, each
// in a cell of its own.
CustomPage {
    id: page

    width: 500
    height: 800

    readonly property var shownPopups: [locked, naming, setupRoles, firmwareRoles]

    function prepareScreenshot() {
        locked.open()
        naming.open()
        setupRoles.openForSetup()
        firmwareRoles.openForFirmwareUpdate()
    }
    function screenshotReady() {
        for (const popup of shownPopups) {
            if (!popup.opened)
                return false
        }
        return true
    }

    Item { id: topLeft; x: 0; y: 0; width: page.width / 2; height: 400 }
    Item { id: topRight; x: page.width / 2; y: 0; width: page.width / 2; height: 400 }
    Item { id: middle; x: 0; y: 400; width: page.width; height: 210 }
    Item { id: bottom; x: 0; y: 610; width: page.width; height: 190 }

    DialogConnectDevice {
        id: locked
        parent: topLeft
        heightPercent: 98
        modal: false
        customDeviceName: "Boiler 7"
        isConnecting: false
        isLocked: true
        loginMessage: "Account locked"
    }

    DialogFirstConnect {
        id: naming
        parent: topRight
        heightPercent: 98
        modal: false
        customDeviceName: "Boiler 7"
    }

    PopupSwitchUserNonSecure {
        id: setupRoles
        parent: middle
        anchors.centerIn: parent
        orientation: Qt.Horizontal
        userIsTechnician: true
        certificateButtonText: qsTrId("label_orvan_service")
        closePolicy: Popup.NoAutoClose
        focus: false
    }

    PopupSwitchUserNonSecure {
        id: firmwareRoles
        parent: bottom
        anchors.centerIn: parent
        orientation: Qt.Horizontal
        certificateButtonText: qsTrId("label_manufacturer")
        closePolicy: Popup.NoAutoClose
        focus: false
    }
}

import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/stages"

// Gallery: the hub's session dialogs over a stand-in hub: the user menu opened for a setup
// (a technician logged in, a service token plugged in), the overlay while the connection is
// lost and the repair confirmation, each in a cell of its own.
CustomPage {
    id: page

    width: 500
    height: 800

    readonly property var shownPopups: [session.userMenu, session.connectionLost, session.repairConfirmation]

    function prepareScreenshot() {
        // Side by side rather than each over the whole window.
        session.userMenu.parent = top
        session.userMenu.modal = false
        session.userMenu.orientation = Qt.Horizontal
        session.userMenu.closePolicy = Popup.NoAutoClose
        session.connectionLost.parent = middle
        session.connectionLost.modal = false
        session.repairConfirmation.parent = bottom
        session.repairConfirmation.modal = false
        session.repairConfirmation.heightPercent = 98
        session.openUserMenuForSetup(function() {})
        hubDouble.connectionLost()
        session.openRepairConfirmation()
    }
    function screenshotReady() {
        for (const popup of shownPopups) {
            if (!popup.opened)
                return false
        }
        return true
    }
    // The disc of the busy indicator turns; its message stays in the picture.
    readonly property var excludedFromScreenshot: [session.connectionLost.contentItem.children[0].children[0].contentItem.children[0]]

    Item { id: top; x: 0; y: 0; width: page.width; height: 260 }
    Item { id: middle; x: 0; y: 260; width: page.width; height: 260 }
    Item { id: bottom; x: 0; y: 520; width: page.width; height: 280 }

    // What the session dialogs read of a DeviceInteractionHandler: a technician over USB
    // with a service token.
    QtObject {
        id: hubDouble
        property bool userIsTechnician: true
        property bool userIsSafetyExpert: false
        property bool userIsSecurityAdmin: false
        property bool userIsManufacturer: false
        property int userEffectiveRoles: 4 | 512
        property bool userCanLoginAsAdmin: true
        property bool userCanLoginAsManufacturer: true
        property bool isSecurityCertified: true
        property int userPasswordError: 0
        property int userMinPasswordLength: 10
        property bool isInitialized: false
        property bool firstConnection: false
        property bool isConnected: true
        property string customName: "Boiler 7"
        property string loginNotice: ""
        signal userNameAndPasswordRequested()
        signal passwordRequested(string userName)
        signal pinCodeRequested(bool isFirstTry, int triesRemaining)
        signal adminSetupRequested()
        signal userRolesChanged()
        signal connectionLost()
        signal reconnected()
        signal pairingButtonRequested()
        signal pairingButtonPressed()
        signal tokenRequested()
        signal tokenSlotRequested(var slotNames)
        function checkTokenCertificate() { return { tokenIsPresent: true, isServiceAccount: true, isManufacturerAccount: false } }
        function userCanDoRecovery(userName) { return false }
        function confirmLoginNotice() { loginNotice = "" }
    }

    HubSessionDialogs {
        id: session
        handler: hubDouble
    }
}

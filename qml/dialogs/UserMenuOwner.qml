import QtQuick
import QtQuick.Controls
import "qrc:/dialogs"

// The device-interaction stage's user menu around PopupSwitchUserNonSecure: centred over the
// window and dimming it, vertical while the owner is narrower than high, fed from the hub's
// roles, its buttons forwarded to the hub's role changes, the token checked before every
// opening, and the stored operation run when the hub reports changed roles and the user holds
// one of the roles it was stored with (a role mask; without one, the menu's default).
Item {
    id: owner

    // A DeviceInteractionHandler.
    property var handler: null
    readonly property alias menu: userMenu

    function checkTokenCert() {
        const cert = handler.checkTokenCertificate()
        const present = cert.tokenIsPresent === true
        userMenu.showCertificateButton = (present && (cert.isManufacturerAccount || cert.isServiceAccount))
                                         || handler.userIsManufacturer
        if (present && cert.isManufacturerAccount) {
            userMenu.certificateButtonText = qsTrId("label_manufacturer")
            if (!handler.userCanLoginAsManufacturer)
                userMenu.showCertificateButton = false
        } else if (present && cert.isServiceAccount) {
            userMenu.certificateButtonText = qsTrId("label_orvan_service")
        }
    }

    function openUserMenu() {
        checkTokenCert()
        userMenu.open()
    }
    function openUserMenuForSetup(operation, neededRoles) {
        userMenu.setPostLoginOp(operation, neededRoles)
        checkTokenCert()
        userMenu.openForSetup()
    }
    function openUserMenuForFirmwareUpdate(operation, neededRoles) {
        userMenu.setPostLoginOp(operation, neededRoles)
        checkTokenCert()
        userMenu.openForFirmwareUpdate()
    }

    Connections {
        target: owner.handler
        function onUserRolesChanged() { userMenu.triggerPostLoginOp() }
    }

    PopupSwitchUserNonSecure {
        id: userMenu

        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        dim: true
        orientation: owner.width < owner.height ? Qt.Vertical : Qt.Horizontal
        showSecurityAdminButton: owner.handler ? owner.handler.userCanLoginAsAdmin : false
        userIsTechnician: owner.handler ? owner.handler.userIsTechnician : false
        userIsSafetyExpert: owner.handler ? owner.handler.userIsSafetyExpert : false
        userIsSecurityAdmin: owner.handler ? owner.handler.userIsSecurityAdmin : false
        userIsManufacturer: owner.handler ? owner.handler.userIsManufacturer : false
        userRoles: owner.handler && owner.handler.userEffectiveRoles ? owner.handler.userEffectiveRoles : 0

        onAcquireRoleOperator: owner.handler.accquireRoleOperator()
        onAcquireRoleTechnician: owner.handler.accquireRoleTechnician()
        onAcquireRoleSafetyExpert: owner.handler.accquireRoleSafetyExpert()
        onAcquireRoleSecurityAdmin: owner.handler.accquireRoleSecurityAdmin()
        onAcquireRoleByToken: owner.handler.accquireRoleByToken()
        // No other way leads to the profile, so the hub's menu offers it.
        showProfileButton: owner.handler !== null
        onUserProfile: owner.handler.openUserProfile()
    }
}

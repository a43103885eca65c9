import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// The role switch of a device without full security: one button per role the user can take.
// A plain open() offers every button the owner's flags allow; openForSetup() and
// openForFirmwareUpdate() offer only the roles those actions need, for that one opening.
//
// postLoginOp is what a page wanted to do once the user holds a privileged role: the owner
// calls triggerPostLoginOp() when the roles change, which runs it once. postLoginRoles names
// the roles the operation needs (a mask, any one suffices; checked against userRoles), so
// that a login to another role does not run it; 0 means any of Technician, Safety Expert and
// Security Admin. A close without a button (Escape, a press outside, the owner) forgets both.
CustomPopup {
    id: userMenuNonSecure

    property int orientation: Qt.Vertical
    property bool showSecurityAdminButton: true
    property bool showCertificateButton: true
    property string certificateButtonText: ""
    property bool closedAfterAction: false
    property var postLoginOp: function() {}
    property int postLoginRoles: 0
    // The user's effective role mask, for postLoginRoles.
    property int userRoles: 0
    property bool userIsTechnician: false
    property bool userIsSafetyExpert: false
    property bool userIsSecurityAdmin: false
    property bool userIsManufacturer: false
    property int numberOfButtons: 5
    // A plain opening also offers the logged-in account's profile below the roles.
    property bool showProfileButton: false
    readonly property int buttonHeight: 2 * AppStyle.standardButtonHeight
    readonly property int iconSize: 2 * AppStyle.customIconHeight
    // Rounded up, so the widest text is not cut; the certificate button counts while shown,
    // since its text (a role name too) is as long as the others.
    readonly property int maxWidth: Math.ceil(Math.max(userButton.implicitWidth, technicianButton.implicitWidth,
                                                       safetyExpertButton.implicitWidth, adminButton.implicitWidth,
                                                       showCertificateButton ? certificateButton.implicitWidth : 0))
    readonly property int columns: orientation === Qt.Vertical ? 1
                                   : showCertificateButton ? numberOfButtons : numberOfButtons - 1
    readonly property int gridSpacing: 3 * AppStyle.standardMargin

    signal acquireRoleOperator()
    signal acquireRoleTechnician()
    signal acquireRoleSafetyExpert()
    signal acquireRoleSecurityAdmin()
    signal acquireRoleByToken()
    signal userProfile()

    function openForSetup() {
        opening.userOffered = false
        opening.profileOffered = false
        opening.adminOffered = false
        numberOfButtons = 3
        open()
    }

    function openForFirmwareUpdate() {
        opening.userOffered = false
        opening.technicianOffered = false
        opening.safetyExpertOffered = false
        opening.profileOffered = false
        numberOfButtons = 2
        open()
    }

    function setPostLoginOp(operation, neededRoles) {
        postLoginOp = operation || function() {}
        postLoginRoles = neededRoles || 0
    }

    function holdsPostLoginRoles() {
        if (postLoginRoles !== 0)
            return (userRoles & postLoginRoles) !== 0
        return userIsTechnician || userIsSafetyExpert || userIsSecurityAdmin
    }

    function triggerPostLoginOp() {
        if (!holdsPostLoginRoles())
            return
        // Forgotten before it runs, so an operation that changes roles again runs only once.
        const operation = postLoginOp
        setPostLoginOp(null, 0)
        operation()
    }

    function chose(acquire) {
        closedAfterAction = true
        acquire()
        close()
    }

    objectName: "popupSwitchUserNonSecure"
    // With the keyboard focus, so Escape reaches it.
    focus: true
    contentWidth: columns * maxWidth + (columns - 1) * gridSpacing
    padding: 3 * AppStyle.standardMargin

    onClosed: {
        if (!closedAfterAction)
            setPostLoginOp(null, 0)
        closedAfterAction = false
        opening.userOffered = true
        opening.technicianOffered = true
        opening.safetyExpertOffered = true
        opening.adminOffered = true
        opening.profileOffered = true
        showCertificateButton = true
        numberOfButtons = 5
    }

    // Which buttons this opening offers; every close offers all again.
    QtObject {
        id: opening
        property bool userOffered: true
        property bool technicianOffered: true
        property bool safetyExpertOffered: true
        property bool adminOffered: true
        property bool profileOffered: true
    }

    ColumnLayout {
        width: userMenuNonSecure.contentWidth
        spacing: userMenuNonSecure.gridSpacing

        TextListItemTitle {
            objectName: "switchUserTitle"
            Layout.alignment: Qt.AlignHCenter
            text: qsTrId("label_switch_user")
        }

        Separator {
            Layout.fillWidth: true
            backgroundColor: AppStyle.colorPrimary
        }

        GridLayout {
            objectName: "switchUserGrid"
            columns: userMenuNonSecure.columns
            rowSpacing: userMenuNonSecure.gridSpacing
            columnSpacing: userMenuNonSecure.gridSpacing

            CustomToolButton {
                id: userButton
                objectName: "switchUserOperatorButton"
                Layout.preferredWidth: userMenuNonSecure.maxWidth
                Layout.preferredHeight: userMenuNonSecure.buttonHeight
                text: qsTrId("label_user")
                icon.source: "qrc:/img/user.svg"
                icon.width: userMenuNonSecure.iconSize
                icon.height: userMenuNonSecure.iconSize
                font.pixelSize: AppStyle.fontSizeListItemTitle
                visible: opening.userOffered
                enabled: userMenuNonSecure.userIsTechnician || userMenuNonSecure.userIsSafetyExpert
                         || userMenuNonSecure.userIsSecurityAdmin || userMenuNonSecure.userIsManufacturer
                onClicked: userMenuNonSecure.chose(userMenuNonSecure.acquireRoleOperator)
            }

            CustomToolButton {
                id: technicianButton
                objectName: "switchUserTechnicianButton"
                Layout.preferredWidth: userMenuNonSecure.maxWidth
                Layout.preferredHeight: userMenuNonSecure.buttonHeight
                text: qsTrId("label_technician")
                icon.source: "qrc:/img/user_technician.svg"
                icon.width: userMenuNonSecure.iconSize
                icon.height: userMenuNonSecure.iconSize
                font.pixelSize: AppStyle.fontSizeListItemTitle
                visible: opening.technicianOffered
                enabled: !userMenuNonSecure.userIsTechnician || userMenuNonSecure.userIsSafetyExpert
                         || userMenuNonSecure.userIsSecurityAdmin || userMenuNonSecure.userIsManufacturer
                onClicked: userMenuNonSecure.chose(userMenuNonSecure.acquireRoleTechnician)
            }

            CustomToolButton {
                id: safetyExpertButton
                objectName: "switchUserSafetyExpertButton"
                Layout.preferredWidth: userMenuNonSecure.maxWidth
                Layout.preferredHeight: userMenuNonSecure.buttonHeight
                text: qsTrId("label_safety_expert")
                icon.source: "qrc:/img/user_safety_expert.svg"
                icon.width: userMenuNonSecure.iconSize
                icon.height: userMenuNonSecure.iconSize
                font.pixelSize: AppStyle.fontSizeListItemTitle
                visible: opening.safetyExpertOffered
                enabled: !userMenuNonSecure.userIsSafetyExpert || userMenuNonSecure.userIsSecurityAdmin
                         || userMenuNonSecure.userIsManufacturer
                onClicked: userMenuNonSecure.chose(userMenuNonSecure.acquireRoleSafetyExpert)
            }

            CustomToolButton {
                id: adminButton
                objectName: "switchUserAdminButton"
                Layout.preferredWidth: userMenuNonSecure.maxWidth
                Layout.preferredHeight: userMenuNonSecure.buttonHeight
                text: qsTrId("label_admin")
                icon.source: "qrc:/img/user_security_admin.svg"
                icon.width: userMenuNonSecure.iconSize
                icon.height: userMenuNonSecure.iconSize
                font.pixelSize: AppStyle.fontSizeListItemTitle
                visible: opening.adminOffered && userMenuNonSecure.showSecurityAdminButton
                enabled: !userMenuNonSecure.userIsSecurityAdmin || userMenuNonSecure.userIsManufacturer
                onClicked: userMenuNonSecure.chose(userMenuNonSecure.acquireRoleSecurityAdmin)
            }

            CustomToolButton {
                id: certificateButton
                objectName: "switchUserCertificateButton"
                Layout.preferredWidth: userMenuNonSecure.maxWidth
                Layout.preferredHeight: userMenuNonSecure.buttonHeight
                text: userMenuNonSecure.certificateButtonText
                icon.source: "qrc:/img/certificate.svg"
                icon.width: userMenuNonSecure.iconSize
                icon.height: userMenuNonSecure.iconSize
                font.pixelSize: AppStyle.fontSizeListItemTitle
                visible: userMenuNonSecure.showCertificateButton
                enabled: !userMenuNonSecure.userIsTechnician || !userMenuNonSecure.userIsManufacturer
                onClicked: userMenuNonSecure.chose(userMenuNonSecure.acquireRoleByToken)
            }
        }

        CustomButton {
            objectName: "switchUserProfileButton"
            Layout.fillWidth: true
            text: qsTrId("screen_title_user_profile")
            icon.source: "qrc:/img/user.svg"
            visible: opening.profileOffered && userMenuNonSecure.showProfileButton
            onClicked: {
                userMenuNonSecure.close()
                userMenuNonSecure.userProfile()
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"

// The access settings of a device without user management: Bluetooth access, the "Admin"
// password, protection of the settings by passwords for "Technician" and "Safety Expert", and
// the reset to the factory state. Edits stay in the page until Save; the hub reads the values
// below when the page emits save().
CustomPage {
    id: page

    objectName: "screenUserManagementNonSecure"
    title: qsTrId("title_device_access")
    backButtonCloses: true

    property bool technicianHasPassword: false
    property bool safetyExpertHasPassword: false
    // What the hub hands over: the flags read from the device while the protection box keeps
    // its start state, so Save never touches an account the user did not; the box's state for
    // both once the user changed it.
    property bool protectTechnician: false
    property bool protectSafetyExpert: false
    property bool bluetoothIsEnabled: false
    property bool hasBluetooth: false
    property int passwordCheck: 0
    property int passwordMinLength: 0
    property bool passwordHasBeenChanged: false
    property string passwordChangeMessage: ""
    property string newPasswordTechnician: ""
    property string newPasswordSafetyExpert: ""
    property string newPasswordAdmin: ""

    readonly property bool protectSettings: protectBox.checked
    readonly property bool hasChanges: newPasswordAdmin !== "" || newPasswordTechnician !== ""
                                       || newPasswordSafetyExpert !== ""
                                       || protectBox.checked !== start.protect
                                       || bluetoothIsEnabled !== start.bluetooth
    readonly property alias passwordDialog: passwordDialog
    readonly property alias resetDialog: resetDialog
    // Which account the password dialog is open for: "", "admin", "technician", "safetyExpert".
    readonly property alias passwordFlow: flows.armed

    signal checkPassword(string password, string passwordRepeated)
    signal resetToDefaults()
    signal save()
    signal cancel()
    signal goBack()

    function onEntered() {
        if (!hasChanges)
            takeStartState()
    }
    function onLeave() { goBack() }

    // The hub reports a failed save or reset; the page keeps its values and says so.
    function saveFailed() { showFailure(qsTrId("text_access_settings_not_saved")) }
    function resetFailed() { showFailure(qsTrId("text_access_settings_not_reset")) }
    function showFailure(text) {
        failureBox.message = text
        failureBox.visible = true
    }

    function takeStartState() {
        start.readTechnician = protectTechnician
        start.readSafetyExpert = protectSafetyExpert
        start.technicianHasPassword = technicianHasPassword
        start.safetyExpertHasPassword = safetyExpertHasPassword
        // One box for both flags; the later of the two stands for it.
        start.protect = protectSafetyExpert
        start.bluetooth = bluetoothIsEnabled
        start.taken = true
        protectBox.checked = start.protect
    }

    // The box after a user's change or a cancelled dialog: unchecked, the accounts keep the
    // passwords they had.
    function setProtection(checked) {
        protectBox.checked = checked
        if (!checked) {
            newPasswordTechnician = ""
            newPasswordSafetyExpert = ""
            technicianHasPassword = start.technicianHasPassword
            safetyExpertHasPassword = start.safetyExpertHasPassword
        }
        if (checked === start.protect) {
            protectTechnician = start.readTechnician
            protectSafetyExpert = start.readSafetyExpert
        } else {
            protectTechnician = checked
            protectSafetyExpert = checked
        }
    }

    function protectionToggled(checked) {
        setProtection(checked)
        if (!checked)
            return
        if (!technicianHasPassword)
            flows.startTechnician()
        else if (!safetyExpertHasPassword)
            flows.startSafetyExpert()
    }

    Component.onCompleted: takeStartState()

    QtObject {
        id: start
        property bool taken: false
        property bool readTechnician: false
        property bool readSafetyExpert: false
        property bool technicianHasPassword: false
        property bool safetyExpertHasPassword: false
        property bool protect: false
        property bool bluetooth: false
    }

    // The three password flows share the dialog; the armed one reacts once to its next answer.
    QtObject {
        id: flows

        property string armed: ""

        function openFor(account, name, change) {
            armed = account
            passwordDialog.userName = name
            passwordDialog.changePassword = change
            passwordDialog.open()
        }
        function startAdmin() { openFor("admin", qsTrId("label_admin"), true) }
        function startTechnician() {
            openFor("technician", qsTrId("label_technician"), page.technicianHasPassword)
        }
        function startSafetyExpert() {
            openFor("safetyExpert", qsTrId("label_safety_expert"), page.safetyExpertHasPassword)
        }

        function accepted(password) {
            const account = armed
            armed = ""
            if (account === "admin") {
                page.newPasswordAdmin = password
            } else if (account === "technician") {
                page.technicianHasPassword = true
                page.newPasswordTechnician = password
                if (!page.safetyExpertHasPassword)
                    followUp.ask("safetyExpert")
            } else if (account === "safetyExpert") {
                page.safetyExpertHasPassword = true
                page.newPasswordSafetyExpert = password
                if (!page.technicianHasPassword)
                    followUp.ask("technician")
            }
        }
        function rejected() {
            const account = armed
            armed = ""
            if (account === "technician" || account === "safetyExpert")
                page.setProtection(page.technicianHasPassword && page.safetyExpertHasPassword)
        }
    }

    // The second account's dialog opens once the first one has slid away.
    Timer {
        id: followUp
        objectName: "passwordFollowUpTimer"
        property string account: ""
        function ask(which) {
            account = which
            // Armed at once, so a leave or a second answer in between finds it.
            flows.armed = which
            restart()
        }
        interval: 500
        onTriggered: {
            if (account === "technician")
                flows.startTechnician()
            else
                flows.startSafetyExpert()
        }
    }

    header: Rectangle {
        objectName: "accessHeaderBar"
        color: AppStyle.colorPrimary
        implicitHeight: AppStyle.standardButtonHeight

        CustomToolBar {
            anchors.fill: parent
            buttonModel: ObjectModel {
                CustomToolButton {
                    objectName: "accessResetButton"
                    icon.source: "qrc:/img/reset.svg"
                    text: qsTrId("toolbutton_reset")
                    onClicked: resetDialog.open()
                }
            }
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: column.implicitHeight + 2 * AppStyle.standardMargin
        clip: true
        ScrollBar.vertical: CustomScrollBar {}

        ColumnLayout {
            id: column
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(page.width - 2 * AppStyle.standardMargin, AppStyle.defaultListItemWidth)
            spacing: AppStyle.standardMargin

            Item {
                Layout.preferredHeight: AppStyle.standardMargin
            }

            ConfirmableMessage {
                id: failureBox
                objectName: "accessFailureBox"
                Layout.fillWidth: true
                visible: false
                messageColor: AppStyle.colorError
            }

            CustomCheckBox {
                objectName: "accessBluetoothBox"
                Layout.fillWidth: true
                visible: page.hasBluetooth
                text: qsTrId("label_enable_ble_access")
                checked: page.bluetoothIsEnabled
                onToggled: page.bluetoothIsEnabled = checked
            }
            Separator {
                Layout.fillWidth: true
                visible: page.hasBluetooth
            }

            CustomButton {
                objectName: "accessAdminPasswordButton"
                Layout.fillWidth: true
                text: qsTrId("button_change_admin_password")
                onClicked: flows.startAdmin()
            }
            Separator {
                Layout.fillWidth: true
            }

            CustomCheckBox {
                id: protectBox
                objectName: "accessProtectBox"
                Layout.fillWidth: true
                text: qsTrId("label_protect_write_access")
                onToggled: page.protectionToggled(checked)
            }
            CustomButton {
                objectName: "accessTechnicianButton"
                Layout.fillWidth: true
                enabled: protectBox.checked
                text: page.technicianHasPassword ? qsTrId("button_change_technician_password")
                                                 : qsTrId("button_set_technician_password")
                onClicked: flows.startTechnician()
            }
            CustomButton {
                objectName: "accessSafetyExpertButton"
                Layout.fillWidth: true
                enabled: protectBox.checked
                text: page.safetyExpertHasPassword ? qsTrId("button_change_safety_expert_password")
                                                   : qsTrId("button_set_safety_expert_password")
                onClicked: flows.startSafetyExpert()
            }
        }
    }

    footer: CustomButton {
        objectName: "accessSaveButton"
        text: qsTrId("button_save")
        icon.source: "qrc:/img/save.svg"
        enabled: page.hasChanges
        onClicked: page.save()
    }

    DialogChangePassword {
        id: passwordDialog
        objectName: "accessPasswordDialog"
        passwordCheck: page.passwordCheck
        passwordMinLength: page.passwordMinLength
        onCheckPassword: function(password, passwordRepeated) { page.checkPassword(password, passwordRepeated) }
        onPasswordAccepted: function(password) { flows.accepted(password) }
        onRejected: flows.rejected()
    }

    CustomDialog {
        id: resetDialog
        objectName: "accessResetDialog"
        dialogTitle: qsTrId("dialog_title_reset_default_settings")
        acceptButtonText: qsTrId("toolbutton_reset")
        acceptButtonIcon: "qrc:/img/reset.svg"
        acceptButtonEnabled: confirmBox.checked
        rejectButtonText: qsTrId("button_cancel")
        rejectButtonIcon: "qrc:/img/close.svg"
        rejectButtonVisible: true

        onAboutToShow: confirmBox.checked = false
        onAccepted: page.resetToDefaults()

        ColumnLayout {
            anchors.fill: parent
            spacing: AppStyle.standardMargin

            TextPrimary {
                objectName: "accessResetText"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTrId("text_reset_access_settings")
            }
            TextSecondary {
                objectName: "accessResetExplanation"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                textFormat: Text.StyledText
                text: qsTrId("text_explanation_reset_access_settings")
            }
            Item {
                Layout.fillHeight: true
            }
            CustomCheckBox {
                id: confirmBox
                objectName: "accessResetConfirmBox"
                text: qsTrId("label_confirm_reset")
            }
        }
    }
}

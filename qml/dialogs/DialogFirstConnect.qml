import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// Offers a name of the user's own for a device met for the first time. The field takes up to
// 20 ASCII letters, digits and blanks; the owner reads customDeviceName on accepted.
CustomDialog {
    id: dialog

    property alias customDeviceName: nameField.text

    objectName: "dialogFirstConnect"
    dialogTitle: qsTrId("dialog_title_first_connect")
    acceptButtonText: qsTrId("button_apply")
    acceptButtonIcon: "qrc:/img/agree.svg"
    rejectButtonText: qsTrId("button_cancel")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: true

    onOpened: nameField.forceActiveFocus()

    ColumnLayout {
        width: parent.width * 0.8
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: AppStyle.standardMargin

        TextPrimary {
            objectName: "firstConnectIntroduction"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTrId("first_connect_introduction")
        }

        CustomTextField {
            id: nameField
            objectName: "customNameField"
            Layout.fillWidth: true
            placeholderText: qsTrId("placeholder_custom_name")
            validator: RegularExpressionValidator {
                regularExpression: /[A-Za-z0-9 ]{0,20}/
            }
            onActiveFocusChanged: {
                if (activeFocus)
                    selectAll()
            }
            // Also with a name the validator would not have let the user type (as the device
            // may report it): Apply takes that too.
            Keys.onReturnPressed: dialog.accept()
            Keys.onEnterPressed: dialog.accept()
        }
    }
}

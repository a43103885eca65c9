import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// Two answers side by side, at most one chosen; clicking the chosen one again takes the choice
// back.
RowLayout {
    id: choice

    property alias leftText: leftButton.text
    property alias rightText: rightButton.text
    property alias leftChecked: leftButton.checked
    property alias rightChecked: rightButton.checked
    readonly property bool choiceMade: leftButton.checked || rightButton.checked

    spacing: AppStyle.standardMargin

    TextButton {
        id: leftButton
        objectName: "twoButtonChoiceLeft"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.preferredHeight: AppStyle.standardButtonHeight
        checkable: true
        onCheckedChanged: {
            if (checked)
                rightButton.checked = false
        }
    }

    TextButton {
        id: rightButton
        objectName: "twoButtonChoiceRight"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        Layout.preferredHeight: AppStyle.standardButtonHeight
        checkable: true
        onCheckedChanged: {
            if (checked)
                leftButton.checked = false
        }
    }
}

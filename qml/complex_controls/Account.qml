import QtQuick
import QtQuick.Layouts
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"

// An account row: the account icon and the name (both dimmed while the account is disabled)
// and a "Select" button. The icon keeps its defaults, so every account shows the user icon; the
// account kind and slot are carried for the placing code.
ListItem {
    id: row

    property string name
    property bool isEnabled: true
    property bool isUserAccount: true
    // The account's slot on the device.
    property int index

    signal select()

    toolbarEnabled: true
    toolbarButtonModel: ObjectModel {
        CustomToolButton {
            objectName: "accountSelectButton"
            width: AppStyle.standardButtonHeight
            implicitWidth: AppStyle.standardButtonHeight
            icon.source: "qrc:/img/arrow_right.svg"
            text: qsTrId("tool_button_select")
            onClicked: row.select()
        }
    }

    RowLayout {
        objectName: "accountContent"
        spacing: AppStyle.standardMargin
        // Icon and name alike: a disabled account must not look half enabled.
        opacity: row.isEnabled ? 1.0 : 0.3

        AccountIcon {
            objectName: "accountIcon"
            Layout.preferredWidth: AppStyle.standardButtonHeight
            Layout.preferredHeight: AppStyle.standardButtonHeight
            Layout.alignment: Qt.AlignVCenter
        }
        TextPrimary {
            objectName: "accountName"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: row.name
            elide: Text.ElideRight
        }
    }
}

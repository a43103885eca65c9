import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// The content of a security-token row: the token icon and its name. Screens put it into a
// ListItem (with rename and delete buttons, or selectable for assigning tokens) or show it
// alone in a delete confirmation.
Item {
    id: token

    property string name
    // The token's slot on the device; not shown.
    property int index

    implicitWidth: tokenRow.implicitWidth
    implicitHeight: tokenRow.implicitHeight

    RowLayout {
        id: tokenRow
        anchors.fill: parent
        spacing: AppStyle.standardMargin

        ColoredImage {
            objectName: "tokenIcon"
            readonly property int side: AppStyle.standardButtonHeight - 2 * AppStyle.standardMargin
            Layout.preferredWidth: side
            Layout.preferredHeight: side
            Layout.alignment: Qt.AlignVCenter
            source: "qrc:/img/security_token.svg"
            color: AppStyle.colorForeground
        }
        TextPrimary {
            objectName: "tokenName"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: token.name
            elide: Text.ElideRight
        }
    }
}

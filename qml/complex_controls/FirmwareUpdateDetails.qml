import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// Which firmware an update brings: the title, the update file and "from -> to"; only the new
// version when it equals the old one. The screens give the box the height of its children.
Rectangle {
    id: control

    property alias title: titleText.text
    property alias fileName: fileNameText.text
    property alias versionFrom: versionFromText.text
    property alias versionTo: versionToText.text

    radius: AppStyle.standardRadius
    color: AppStyle.colorPrimary
    border.width: 1
    border.color: AppStyle.colorForeground

    Column {
        id: content
        width: parent.width
        padding: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        TextPrimary {
            id: titleText
            objectName: "firmwareUpdateTitle"
            width: parent.width - 2 * parent.padding
            font.underline: true
            elide: Text.ElideRight
        }

        TextSecondary {
            id: fileNameText
            objectName: "firmwareUpdateFileName"
            width: parent.width - 2 * parent.padding
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideMiddle
            visible: text !== ""
        }

        Row {
            objectName: "firmwareUpdateVersions"
            anchors.horizontalCenter: parent.horizontalCenter

            TextValue {
                id: versionFromText
                objectName: "firmwareUpdateVersionFrom"
                visible: control.versionFrom !== control.versionTo
            }
            TextValue {
                objectName: "firmwareUpdateArrow"
                text: "  🢂  "
                visible: versionFromText.visible
            }
            TextValue {
                id: versionToText
                objectName: "firmwareUpdateVersionTo"
            }
        }
    }
}

import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// A tile that opens one area of the device: icon and title, and below them why the area is
// locked (while it is) beside the button that opens it.
Rectangle {
    id: control

    property alias icon: iconImage.source
    property alias title: titleText.text
    property alias isEnabled: actionButton.enabled
    property string disabledMessage

    signal triggered()

    implicitHeight: content.implicitHeight
    radius: AppStyle.standardRadius
    color: AppStyle.colorBackground
    border.width: 1
    border.color: AppStyle.colorForeground

    Column {
        id: content
        width: parent.width
        padding: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        Row {
            width: parent.width - 2 * parent.padding
            spacing: AppStyle.standardMargin

            ColoredImage {
                id: iconImage
                objectName: "buttonInfoAreaIcon"
                width: AppStyle.customIconHeight
                height: AppStyle.customIconHeight
                color: AppStyle.colorForeground
            }
            TextPrimary {
                id: titleText
                objectName: "buttonInfoAreaTitle"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - iconImage.width - parent.spacing
                elide: Text.ElideRight
            }
        }

        Row {
            id: actionRow
            width: parent.width - 2 * parent.padding
            spacing: AppStyle.standardMargin

            TextSecondary {
                objectName: "buttonInfoAreaMessage"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - actionButton.width - parent.spacing
                wrapMode: Text.Wrap
                text: control.isEnabled ? "" : control.disabledMessage
            }
            CustomButton {
                id: actionButton
                objectName: "buttonInfoAreaButton"
                width: 0.3 * actionRow.width
                text: enabled ? "Open" : "Locked"
                onClicked: control.triggered()
            }
        }
    }
}

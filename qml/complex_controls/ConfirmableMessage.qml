import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// A framed message the user acknowledges with Ok, which hides the box; the screen shows it
// again (visible) after setting message and messageColor.
Item {
    id: control

    property alias message: messageText.text
    property alias messageColor: messageText.color

    function confirm() {
        visible = false
    }

    implicitHeight: AppStyle.standardButtonHeight + 2 * AppStyle.standardMargin + 2 * AppStyle.standardRadius

    Rectangle {
        objectName: "confirmableMessageFrame"
        anchors.fill: parent
        radius: AppStyle.standardRadius
        color: AppStyle.colorBackgroundAlt
        border.width: 2
        border.color: AppStyle.colorForeground
    }

    RowLayout {
        anchors.fill: parent
        anchors.margins: AppStyle.standardRadius
        spacing: AppStyle.standardMargin

        TextPrimary {
            id: messageText
            objectName: "confirmableMessageText"
            Layout.fillWidth: true
            Layout.fillHeight: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
        }

        CustomToolButton {
            objectName: "confirmableMessageOkButton"
            icon.source: "qrc:/img/agree.svg"
            text: qsTrId("button_ok")
            onClicked: control.confirm()
        }
    }
}

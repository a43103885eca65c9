import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"

// A menu entry with icon and title whose action depends on an access check. A list model
// supplies the functions role by role; the bindings call them, so visibility, the arrow
// button and the message follow whatever those functions read. A click on the row or on its
// arrow runs action() when isEnabled() holds, else lockedAction() (which may ask for a login
// and retry, or do nothing).
ListItem {
    id: row

    required property var isVisible
    required property var isEnabled
    required property string icon
    required property string title
    required property string disabledMessage
    required property var action
    required property var lockedAction

    function run() {
        if (isEnabled())
            action()
        else
            lockedAction()
    }

    visible: isVisible()
    hoverEnabled: true
    clickEnabled: true
    toolbarEnabled: true
    toolbarMaxButtons: 1
    toolbarButtonModel: ObjectModel {
        CustomToolButton {
            objectName: "lockableArrowButton"
            width: AppStyle.standardButtonHeight
            implicitWidth: AppStyle.standardButtonHeight
            icon.source: "qrc:/img/arrow_right.svg"
            text: ""
            enabled: row.isEnabled()
            onClicked: row.run()
        }
    }

    onClicked: run()

    Item {
        objectName: "lockableContent"
        implicitHeight: Math.max(AppStyle.customIconHeight, titleText.implicitHeight + messageText.implicitHeight)

        ColoredImage {
            id: iconImage
            objectName: "lockableIcon"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: AppStyle.customIconHeight
            height: AppStyle.customIconHeight
            source: "qrc:/img/" + row.icon + ".svg"
            color: AppStyle.colorForeground
        }
        TextPrimary {
            id: titleText
            objectName: "lockableTitle"
            anchors.left: iconImage.right
            anchors.leftMargin: AppStyle.standardMargin
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: row.title
            elide: Text.ElideRight
        }
        TextSecondary {
            id: messageText
            objectName: "lockableMessage"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            text: row.isEnabled() ? "" : row.disabledMessage
        }
    }
}

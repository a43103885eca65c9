import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// Content of one entry of the interface choice: the interface's picture and name, dimmed
// while the interface cannot be used. The row around it handles clicks.
Item {
    id: root

    property url interfaceImageSource: "qrc:/img/default.svg"
    property string interfaceName: "<no name>"
    property bool available: false

    width: 300
    implicitWidth: 300
    height: AppStyle.standardButtonHeight
    implicitHeight: AppStyle.standardButtonHeight

    Row {
        anchors.fill: parent
        spacing: AppStyle.standardMargin

        Image {
            objectName: "interfacePicture"
            width: parent.height
            height: parent.height
            source: root.interfaceImageSource
            fillMode: Image.PreserveAspectFit
            sourceSize.width: width
            sourceSize.height: height
            smooth: true
            opacity: root.available ? 1.0 : 0.3
        }

        TextPrimary {
            objectName: "interfaceName"
            anchors.verticalCenter: parent.verticalCenter
            text: root.interfaceName
            color: root.available ? defaultColor : AppStyle.colorForegroundDisabled
        }
    }
}

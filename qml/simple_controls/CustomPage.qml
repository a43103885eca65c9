import QtQuick
import QtQuick.Controls
import Kivo.Style

// The base of every screen (and, through the stage base, of every stage). The page stack sets
// stackView when it pushes the page. A page may also declare beforeLeave(), onLeave() and
// onEntered(), which the page stack calls.
Page {
    id: page

    property string subTitle: ""
    property bool backButtonCloses: false
    property string emblemText: ""
    property url emblemIcon: ""
    property var stackView: undefined

    palette.window: AppStyle.colorBackground

    background: Rectangle {
        color: page.palette.window

        // The emblem: a large decorative text or image in the top-right corner.
        Text {
            objectName: "pageEmblemText"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: AppStyle.standardMargin
            font.family: standardFont.name
            font.pixelSize: 64
            color: "lightgray"
            text: page.emblemText
            visible: page.emblemText !== ""
        }

        ColoredImage {
            objectName: "pageEmblemIcon"
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: AppStyle.standardMargin
            width: 64
            height: 64
            source: page.emblemIcon
            fillMode: Image.PreserveAspectFit
            color: "lightgray"
            visible: page.emblemIcon.toString() !== ""
        }
    }
}

import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"

// A framed section: a summary line that is always shown and a detail that unfolds below it.
// The More button or a click on the summary toggles it; a screen may set showExtension
// itself, which unfolds the same way.
Item {
    id: item

    property alias content: summaryHolder.contentItem
    property alias extendedContent: detailHolder.contentItem
    property alias showExtension: moreButton.showMore

    readonly property real foldedHeight: AppStyle.standardButtonHeight + 2 * AppStyle.standardMargin

    implicitHeight: showExtension ? foldedHeight + detailHolder.implicitHeight : foldedHeight
    Behavior on implicitHeight {
        NumberAnimation { duration: 150 }
    }
    clip: true

    Rectangle {
        objectName: "extendableInfoBackground"
        anchors.fill: parent
        color: AppStyle.colorPrimary
        radius: AppStyle.standardRadius
        border.width: 1
        border.color: AppStyle.colorButtonBorder
    }

    Column {
        id: column
        width: parent.width
        padding: AppStyle.standardMargin

        Item {
            width: item.width - 2 * column.padding
            height: AppStyle.standardButtonHeight

            // Under the summary, so that controls inside it keep their own clicks.
            MouseArea {
                objectName: "extendableInfoSummaryArea"
                anchors.fill: summaryHolder
                onClicked: moreButton.toggleMore()
            }
            Control {
                id: summaryHolder
                objectName: "extendableInfoSummary"
                anchors.left: parent.left
                anchors.right: moreButton.left
                anchors.rightMargin: AppStyle.standardMargin
                height: parent.height
            }
            MoreButton {
                id: moreButton
                objectName: "extendableInfoMoreButton"
                anchors.right: parent.right
                anchors.top: parent.top
            }
        }

        Control {
            id: detailHolder
            objectName: "extendableInfoDetail"
            width: item.width - 2 * column.padding
            clip: true
            opacity: item.showExtension ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation { duration: 150 }
            }
        }
    }
}

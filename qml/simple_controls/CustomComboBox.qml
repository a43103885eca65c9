import QtQuick
import QtQuick.Controls
import Kivo.Style

// The interface's combo box; its list opens in an interface popup directly below the box,
// overlapping its bottom edge by one pixel.
ComboBox {
    id: control

    font.family: standardFont.name
    font.pixelSize: AppStyle.fontSizeButton
    font.weight: AppStyle.fontWeightButton
    palette.dark: AppStyle.colorForeground
    palette.text: AppStyle.colorForeground
    palette.buttonText: AppStyle.colorForeground
    palette.highlight: AppStyle.colorAccent
    palette.highlightedText: AppStyle.colorAccent
    palette.button: AppStyle.colorPrimary
    palette.base: AppStyle.colorBackgroundAlt
    palette.mid: AppStyle.colorPrimary
    palette.window: AppStyle.colorBackgroundAlt

    delegate: ItemDelegate {
        id: entry

        required property int index

        objectName: "comboEntry" + index
        width: control.width
        highlighted: control.highlightedIndex === index

        contentItem: Text {
            text: control.textAt(entry.index)
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            font: control.font
            color: entry.hovered ? AppStyle.colorAccent : AppStyle.colorForeground
        }
    }

    popup: CustomPopup {
        objectName: "comboPopup"
        y: control.height - 1
        width: control.width
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        padding: 1

        contentItem: ListView {
            objectName: "comboList"
            clip: true
            implicitHeight: contentHeight
            // The delegates exist only while the list is shown.
            model: control.popup.visible ? control.delegateModel : null
            currentIndex: control.highlightedIndex

            ScrollIndicator.vertical: ScrollIndicator {}
        }

        background: Rectangle {
            color: AppStyle.colorBackgroundAlt
            border.color: AppStyle.colorPrimary
            radius: 2
        }
    }
}

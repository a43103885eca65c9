import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"

// The weight of the UV channel in whole percent, the IR share (100 minus it) beside it.
Column {
    id: selector

    property alias uvWeight: uiWeightEditor.value

    spacing: AppStyle.standardMargin

    Item {
        width: parent.width
        height: Math.max(irColumn.height, uvColumn.height)

        Column {
            id: irColumn
            anchors.left: parent.left

            TextSecondary {
                objectName: "irLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "IR"
            }
            TextValue {
                objectName: "irShare"
                anchors.horizontalCenter: parent.horizontalCenter
                text: (100 - selector.uvWeight) + " %"
            }
        }

        Column {
            id: uvColumn
            anchors.right: parent.right

            TextSecondary {
                objectName: "uvLabel"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "UV"
            }
            TextValue {
                objectName: "uvShare"
                anchors.horizontalCenter: parent.horizontalCenter
                text: selector.uvWeight + " %"
            }
        }
    }

    CustomSlider {
        id: uiWeightEditor
        objectName: "uvWeightSlider"
        width: parent.width
        from: 0
        to: 100
        stepSize: 1
        snapMode: Slider.SnapAlways
    }
}

import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// Sets the block intensity switching threshold in percent of the intensity threshold, with a
// jog strip under the slider for single steps. The opener sets blockThreshold before every
// opening and takes it over on accepted; Discard leaves the slider where it was.
DialogApplyDiscard {
    id: blockThresholdDialog

    // The range the opener edits; held for it, not read here.
    property int range: 0
    property alias blockThreshold: blockSlider.value

    objectName: "dialogSetBlockThreshold"
    dialogTitle: qsTrId("title_set_block_thresholds")

    Column {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        TextSecondary {
            objectName: "blockThresholdInfo"
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            text: qsTrId("info_text_block_threshold")
        }

        CustomSlider {
            id: blockSlider
            objectName: "blockThresholdSlider"
            width: parent.width
            from: 1
            to: 10000
            stepSize: 1
            value: 10
        }

        RelativeSlider {
            objectName: "blockThresholdJog"
            width: parent.width
            slider: blockSlider
        }

        TextValueRow {
            objectName: "blockThresholdValue"
            width: parent.width
            label: qsTrId("safety_param_name_block_threshold")
            value: Math.round(blockThresholdDialog.blockThreshold) + "%"
        }
    }
}

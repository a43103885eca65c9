import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// Sets the block intensity switching threshold in percent of the intensity threshold, with a
// jog strip under the slider for single steps. The opener sets blockThreshold before every
// opening and takes it over on accepted; Discard leaves the slider where it was.
//
// A value the opener sets outside the slider's range (a device may hold one, written by a
// restore) is kept as it is, never cut to the slider's end: the dialog says so, shows it, and
// hands it back unchanged unless the user moves the slider (or lets its handle go), which then
// sets the value.
DialogApplyDiscard {
    id: blockThresholdDialog

    // The range the opener edits; held for it, not read here.
    property int range: 0
    property real blockThreshold: 10
    readonly property bool outsideSliderRange: blockThreshold < blockSlider.from || blockThreshold > blockSlider.to

    objectName: "dialogSetBlockThreshold"
    dialogTitle: qsTrId("title_set_block_thresholds")

    // The slider shows the value as far as its range reaches; only the user's moves of the
    // slider or of its jog strip set the value from it.
    onBlockThresholdChanged: blockSlider.value = blockThreshold
    Component.onCompleted: blockSlider.value = blockThreshold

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
            onMoved: blockThresholdDialog.blockThreshold = value
            // A handle let go where it stood chooses that value too: the slider's end, for a
            // value beyond it.
            onPressedChanged: {
                if (!pressed)
                    blockThresholdDialog.blockThreshold = value
            }
        }

        RelativeSlider {
            objectName: "blockThresholdJog"
            width: parent.width
            slider: blockSlider
            onMoved: blockThresholdDialog.blockThreshold = blockSlider.value
        }

        TextValueRow {
            objectName: "blockThresholdValue"
            width: parent.width
            label: qsTrId("safety_param_name_block_threshold")
            value: Math.round(blockThresholdDialog.blockThreshold) + "%"
        }

        TextPrimary {
            objectName: "blockThresholdOutsideRange"
            width: parent.width
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignLeft
            visible: blockThresholdDialog.outsideSliderRange
            color: AppStyle.colorBad
            text: qsTrId("text_block_threshold_outside_slider")
                      .arg(Math.round(blockThresholdDialog.blockThreshold))
                      .arg(blockSlider.from)
                      .arg(blockSlider.to)
        }
    }
}

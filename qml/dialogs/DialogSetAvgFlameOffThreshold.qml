import QtQuick
import QtQuick.Layouts
import QtCharts
import Kivo.Style
import Kivo.Utils
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Sets the intensity threshold of a range on a chart, by dragging the handle or typing the
// value. With guides the chart zooms to the band between the measured background and the
// measured flame and marks both, and the suggestion when there is one. Discard puts back the
// value the dialog was opened with; Apply leaves the edited value for the opener.
DialogApplyDiscard {
    id: changeThresholdsDialog

    property bool showGuides: false
    property bool editable: true
    // No suggestion is drawn unless the opener gives one: a fixed number would pass for a
    // result of the evaluation.
    property real suggestedThreshold: 3800
    property bool hasSuggestedThreshold: false
    property real thresholdValue: 0
    property real minFlame: 10000
    property bool hasMinFlame: true
    property real maxBacklight: 1000
    property bool hasMaxBacklight: true
    // 0 good, 1 neutral, 2 bad; any other value is no rating, and then no face is shown.
    property int settingsQuality: -1
    property string settingsMessage: ""
    // What the device accepts as a threshold: a whole number up to the highest of every entry
    // of the threshold. A typed value beyond it is refused, never cut or wrapped on its way
    // to the device.
    readonly property real lowestThreshold: 0
    readonly property real highestThreshold: SettingLimits.highestIntensityThreshold
    // Why the last typed entry was not taken; empty when it was.
    readonly property string entryRefusal: internal.entryRefusal

    readonly property real maxIntensity: Math.max(10000, 2 * (hasSuggestedThreshold ? suggestedThreshold
                                                                                      : internal.thresholdOnOpen))
    readonly property real minFlameFixed: hasMinFlame ? minFlame : maxIntensity
    readonly property real maxBacklightFixed: hasMaxBacklight ? maxBacklight : 0
    readonly property bool hasRating: settingsQuality >= 0 && settingsQuality <= 2
    // The chart's zoom; on the dialog itself, which its axis can still read while the dialog
    // is being torn down.
    readonly property real guideBorder: Math.max(10, Math.abs(maxBacklightFixed - minFlameFixed) * 0.05)
    readonly property bool zoomToBacklight: showGuides && hasMaxBacklight
    readonly property bool zoomToFlame: showGuides && hasMinFlame

    readonly property alias chart: chart
    readonly property alias yAxis: yAxis
    readonly property alias handle: handle
    readonly property alias thresholdLine: thresholdLine
    readonly property alias minFlameLine: minFlameLine
    readonly property alias maxBacklightLine: maxBacklightLine
    readonly property alias suggestionLine: suggestionLine

    // Reads the typed entry: its leading digits as a whole number. A text that does not begin
    // with a digit holds no number, and a number the parameter cannot hold is refused: both
    // leave the threshold as it is and say why.
    function enterTypedValue() {
        const digits = /^[0-9]+/.exec(entryField.text)
        const typed = digits ? Number(digits[0]) : NaN
        if (typed >= lowestThreshold && typed <= highestThreshold) {
            internal.entryRefusal = ""
            thresholdValue = typed
        } else {
            internal.entryRefusal = qsTrId("text_threshold_entry_refused").arg(lowestThreshold.toFixed(0))
                                                                          .arg(highestThreshold.toFixed(0))
        }
        entryField.text = thresholdValue.toFixed(0)
    }

    // Puts the handle's centre on the threshold line.
    function updateY() {
        const plot = chart.plotArea
        const span = yAxis.max - yAxis.min
        if (plot.height <= 0 || span <= 0)
            return
        handle.y = plot.height + plot.y - (thresholdValue - yAxis.min) * plot.height / span - handle.height / 2
    }

    objectName: "dialogSetAvgFlameOffThreshold"
    dialogTitle: qsTrId("dialog_title_thresholds")
    acceptButtonVisible: editable

    onAboutToShow: {
        internal.thresholdOnOpen = thresholdValue
        internal.entryRefusal = ""
    }
    onRejected: thresholdValue = internal.thresholdOnOpen
    onThresholdValueChanged: {
        if (!internal.dragging)
            updateY()
        entryField.text = thresholdValue.toFixed(0)
    }

    QtObject {
        id: internal

        property real thresholdOnOpen: 10
        property bool dragging: false
        property string entryRefusal: ""
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: AppStyle.standardMargin

        CustomToolButton {
            objectName: "thresholdEditButton"
            Layout.alignment: Qt.AlignRight
            visible: !changeThresholdsDialog.editable
            text: qsTrId("tool_button_edit")
            icon.source: "qrc:/img/edit.svg"
            onClicked: changeThresholdsDialog.editable = true
        }

        CustomChart {
            id: chart
            objectName: "thresholdChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            antialiasing: true
            legend.visible: false

            onHeightChanged: changeThresholdsDialog.updateY()
            onPlotAreaChanged: changeThresholdsDialog.updateY()

            // Carries the horizontal lines; never shown.
            ValueAxis {
                id: xAxis
                objectName: "thresholdXAxis"
                visible: false
                min: 0
                max: 100
            }

            CustomValueAxis {
                id: yAxis
                objectName: "thresholdYAxis"
                // Intensities are whole numbers.
                labelFormat: "%.0f"
                min: changeThresholdsDialog.zoomToBacklight ? Math.max(changeThresholdsDialog.maxBacklightFixed - changeThresholdsDialog.guideBorder, 0) : 0
                max: changeThresholdsDialog.zoomToFlame ? changeThresholdsDialog.minFlameFixed + changeThresholdsDialog.guideBorder
                                          : changeThresholdsDialog.maxIntensity
                onMinChanged: changeThresholdsDialog.updateY()
                onMaxChanged: changeThresholdsDialog.updateY()
            }

            HorizontalPlotLine {
                id: minFlameLine
                objectName: "minFlameLine"
                name: qsTrId("label_min_flame_intensity")
                axisX: xAxis
                axisY: yAxis
                color: "#0000FF"
                style: Qt.DashLine
                value: changeThresholdsDialog.minFlame
                visible: changeThresholdsDialog.showGuides && changeThresholdsDialog.hasMinFlame
            }

            HorizontalPlotLine {
                id: maxBacklightLine
                objectName: "maxBacklightLine"
                name: qsTrId("label_max_backlight_intensity")
                axisX: xAxis
                axisY: yAxis
                color: "#00FF00"
                style: Qt.DashLine
                value: changeThresholdsDialog.maxBacklight
                visible: changeThresholdsDialog.showGuides && changeThresholdsDialog.hasMaxBacklight
            }

            HorizontalPlotLine {
                id: suggestionLine
                objectName: "suggestionLine"
                name: qsTrId("label_suggested_threshold")
                axisX: xAxis
                axisY: yAxis
                color: "#FF0000"
                style: Qt.DashLine
                value: changeThresholdsDialog.suggestedThreshold
                visible: changeThresholdsDialog.showGuides && changeThresholdsDialog.hasSuggestedThreshold
            }

            HorizontalPlotLine {
                id: thresholdLine
                objectName: "thresholdLine"
                name: qsTrId("label_line_threshold")
                axisX: xAxis
                axisY: yAxis
                color: "#FF0000"
                width: 2
                value: changeThresholdsDialog.thresholdValue
                visible: changeThresholdsDialog.editable
            }

            HorizontalPlotLineLabel {
                objectName: "minFlameLabel"
                chart: chart
                axis: yAxis
                label: qsTrId("label_min_flame_intensity")
                value: changeThresholdsDialog.minFlame
                visible: changeThresholdsDialog.showGuides && changeThresholdsDialog.hasMinFlame
            }

            HorizontalPlotLineLabel {
                objectName: "maxBacklightLabel"
                chart: chart
                axis: yAxis
                label: qsTrId("label_max_backlight_intensity")
                value: changeThresholdsDialog.maxBacklight
                visible: changeThresholdsDialog.showGuides && changeThresholdsDialog.hasMaxBacklight
            }

            HorizontalPlotLineLabel {
                objectName: "suggestionLabel"
                chart: chart
                axis: yAxis
                label: "Suggestion"
                value: changeThresholdsDialog.suggestedThreshold
                visible: changeThresholdsDialog.showGuides && changeThresholdsDialog.hasSuggestedThreshold
            }

            HorizontalPlotLineLabel {
                objectName: "thresholdLabel"
                chart: chart
                axis: yAxis
                horizontalValuePosition: 0.75
                value: changeThresholdsDialog.thresholdValue
                visible: changeThresholdsDialog.editable
            }

            DragHandle {
                id: handle
                objectName: "thresholdHandle"
                orientation: Qt.Vertical
                visible: changeThresholdsDialog.editable
                x: (chart.width - width) / 2
                dragMinimum: chart.plotArea.y - height / 2
                dragMaximum: chart.plotArea.y + chart.plotArea.height - height / 2

                onPositionChanged: function(x, y) {
                    const plot = chart.plotArea
                    if (plot.height <= 0)
                        return
                    const p = plot.height + plot.y - y - height / 2
                    const value = (yAxis.max - yAxis.min) / plot.height * p + yAxis.min
                    internal.dragging = true
                    changeThresholdsDialog.thresholdValue = Math.ceil(value)
                    internal.dragging = false
                }
                Component.onCompleted: changeThresholdsDialog.updateY()
            }
        }

        RowLayout {
            objectName: "thresholdEntryRow"
            Layout.fillWidth: true
            spacing: AppStyle.standardMargin
            visible: changeThresholdsDialog.editable

            TextSecondary {
                objectName: "thresholdEntryLabel"
                text: qsTrId("label_threshold_value")
            }

            InputFieldNumeric {
                id: entryField
                objectName: "thresholdEntryField"
                Layout.fillWidth: true
                enabled: changeThresholdsDialog.editable
                text: changeThresholdsDialog.thresholdValue.toFixed(0)
                onAccepted: changeThresholdsDialog.enterTypedValue()
                Component.onCompleted: changeThresholdsDialog.enterTypedValue()
            }

            CustomToolButton {
                objectName: "thresholdEnterButton"
                text: qsTrId("tool_button_enter")
                icon.source: "qrc:/img/done_checklist.svg"
                onClicked: changeThresholdsDialog.enterTypedValue()
            }
        }

        TextSecondary {
            objectName: "thresholdEntryRefusal"
            Layout.fillWidth: true
            visible: changeThresholdsDialog.editable && text !== ""
            wrapMode: Text.Wrap
            color: AppStyle.colorBad
            text: changeThresholdsDialog.entryRefusal
        }

        QualityInfo {
            objectName: "thresholdQuality"
            Layout.fillWidth: true
            visible: changeThresholdsDialog.hasRating
            qualityRating: changeThresholdsDialog.hasRating ? changeThresholdsDialog.settingsQuality
                                                           : QualityInfo.QualityRating.Neutral
            titleText: ""
            infoText: ""
            helpButtonVisible: false
            textGood: qsTrId("info_text_settings_quality_good")
            textNeutral: changeThresholdsDialog.settingsMessage
            textBad: changeThresholdsDialog.settingsMessage
        }
    }
}

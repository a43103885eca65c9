import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import Kivo.Models
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "../scripts/translation.js" as Translation

// The maker's service area: temperature extremes and log, message counters and the three
// resets. It shows the snapshot it was created with; each reset is asked for first and its
// outcome, as the hub hands it on through showResetOutcome, is shown.
CustomPage {
    id: screen

    objectName: "screenOrvanService"
    title: qsTrId("screen_title_orvan_service")

    property bool isManufacturer: false
    property var lowTempDurations: []
    property var highTempDurations: []
    property real maximumTemperature: 0
    property real minimumTemperature: 0
    property var messageCountModel: null

    property int maxDuration: 1
    readonly property int headingCounterRows: 2
    // Every band in chart order: { lower, upper, duration, low }.
    readonly property var bands: {
        const result = []
        const low = lowTempDurations || []
        const high = highTempDurations || []
        for (let k = 0; k < low.length; ++k)
            result.push({ lower: 5 * k - 60, upper: 5 * k - 55, duration: Number(low[k]), low: true })
        for (let k = 0; k < high.length; ++k)
            result.push({ lower: 5 * k + 60, upper: 5 * k + 65, duration: Number(high[k]), low: false })
        return result
    }

    signal resetTemperatureLog()
    signal resetMessageCounter()
    signal resetSwitchCycles()

    function updateMaxDuration() {
        if (lowTempDurations === undefined || highTempDurations === undefined)
            return
        let largest = 1
        for (const list of [lowTempDurations || [], highTempDurations || []]) {
            for (let i = 0; i < list.length; ++i)
                largest = Math.max(largest, Number(list[i]))
        }
        maxDuration = largest
    }

    function bandText(band) {
        return band.lower + " ... " + band.upper + " °C"
    }

    function resetTitle(reset) {
        switch (reset) {
        case "temperatureLog": return qsTrId("label_reset_temp_log")
        case "messageCounter": return qsTrId("label_reset_message_counter")
        case "switchCycles": return qsTrId("label_reset_switch_counter")
        }
        return ""
    }

    // Resets wipe what the device has gathered over years: each one is asked for first.
    function askForReset(reset) {
        resetConfirmation.reset = reset
        resetConfirmation.open()
    }

    function startReset(reset) {
        switch (reset) {
        case "temperatureLog": resetTemperatureLog(); break
        case "messageCounter": resetMessageCounter(); break
        case "switchCycles": resetSwitchCycles(); break
        }
    }

    // The handler's word on a reset that has run.
    function showResetOutcome(reset, success) {
        resetOutcome.reset = reset
        resetOutcome.succeeded = success
        resetOutcome.open()
    }

    onLowTempDurationsChanged: updateMaxDuration()
    onHighTempDurationsChanged: updateMaxDuration()

    component CounterRow: ListItem {
        id: counterRow
        required property int level
        required property int number
        required property string message
        required property var count
        readonly property bool isError: level === MessageCountListModel.CriticalError || level === MessageCountListModel.SimpleError
        readonly property bool isWarning: level === MessageCountListModel.Warning
        width: parent ? parent.width : 0
        height: implicitHeight
        clickEnabled: false
        hoverEnabled: false

        RowLayout {
            implicitHeight: Math.max(counterText.implicitHeight, countText.implicitHeight)
            spacing: AppStyle.standardMargin
            ColoredImage {
                Layout.preferredWidth: counterText.font.pixelSize * 0.75
                Layout.preferredHeight: counterText.font.pixelSize * 0.75
                Layout.alignment: Qt.AlignVCenter
                source: counterRow.isError ? "qrc:/img/message_error.svg"
                    : counterRow.isWarning ? "qrc:/img/message_warning.svg" : "qrc:/img/message_information.svg"
                color: counterRow.isError ? AppStyle.colorError
                    : counterRow.isWarning ? AppStyle.colorWarning : AppStyle.colorInformation
            }
            TextPrimary {
                id: counterText
                objectName: "counterMessage"
                Layout.fillWidth: true
                text: counterRow.message + " [" + counterRow.number + "]"
                elide: Text.ElideRight
            }
            TextValue {
                id: countText
                objectName: "counterCount"
                text: String(counterRow.count)
            }
        }
    }

    component ResetRow: KeyValueAction {
        property string reset
        objectName: "resetRow_" + reset
        Layout.fillWidth: true
        key: screen.resetTitle(reset)
        toolIcon: "qrc:/img/reset.svg"
        toolText: qsTrId("tool_button_reset")
        onTriggered: screen.askForReset(reset)
    }

    SortFilterModel {
        id: topCounters
        sourceModel: screen.messageCountModel
        sortRole: MessageCountListModel.Count
        sortOrder: SortFilterModel.Descending
        limit: screen.headingCounterRows
    }

    CustomScrollView {
        id: scrollView
        objectName: "serviceScrollView"
        anchors.fill: parent
        animateScrolling: true
        clip: true
        contentWidth: availableWidth

        ColumnLayout {
            width: scrollView ? scrollView.availableWidth : 0
            spacing: AppStyle.standardMargin

            SeparatorText {
                Layout.fillWidth: true
                Layout.topMargin: AppStyle.standardMargin
                text: qsTrId("label_device_temperature_heading")
            }
            ParameterRow {
                objectName: "maximumTemperatureRow"
                Layout.fillWidth: true
                isEnabled: false
                isReadable: false
                displayName: qsTrId("label_dev_temp_maximum_recorded")
                displayValue: screen.maximumTemperature + " °C"
            }
            ParameterRow {
                objectName: "minimumTemperatureRow"
                Layout.fillWidth: true
                isEnabled: false
                isReadable: false
                displayName: qsTrId("label_dev_temp_minimum_recorded")
                displayValue: screen.minimumTemperature + " °C"
            }

            ExtendableInfo {
                objectName: "temperatureHistorySection"
                Layout.fillWidth: true

                content: RowLayout {
                    spacing: AppStyle.standardMargin
                    TextPrimary { text: qsTrId("label_temperature_history") }
                    Item {
                        id: chart
                        objectName: "temperatureChart"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        readonly property real barWidth: screen.bands.length > 0
                            ? Math.max(0, (width - (screen.bands.length - 1)) / screen.bands.length) : 0
                        Row {
                            anchors.fill: parent
                            spacing: 1
                            Repeater {
                                model: screen.bands
                                Rectangle {
                                    required property var modelData
                                    required property int index
                                    objectName: "temperatureBar" + index
                                    width: chart ? chart.barWidth : 0
                                    height: Math.max(1, modelData.duration / screen.maxDuration * (chart ? chart.height : 0))
                                    anchors.bottom: parent ? parent.bottom : undefined
                                    color: modelData.low ? "blue" : "red"
                                }
                            }
                        }
                    }
                }

                extendedContent: GridLayout {
                    objectName: "temperatureTable"
                    columns: 2
                    columnSpacing: 2 * AppStyle.standardMargin

                    TextSecondary {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignRight
                        font.bold: true
                        text: qsTrId("label_temperature_range")
                    }
                    TextSecondary { Layout.fillWidth: true; font.bold: true; text: qsTrId("label_duration") }
                    Repeater {
                        model: screen.bands
                        TextValue {
                            required property var modelData
                            required property int index
                            objectName: "bandLabel" + index
                            Layout.fillWidth: true
                            Layout.row: index + 1
                            Layout.column: 0
                            horizontalAlignment: Text.AlignRight
                            text: screen.bandText(modelData)
                        }
                    }
                    Repeater {
                        model: screen.bands
                        TextValue {
                            required property var modelData
                            required property int index
                            objectName: "bandDuration" + index
                            Layout.fillWidth: true
                            Layout.row: index + 1
                            Layout.column: 1
                            text: Translation.timeToString(modelData.duration)
                        }
                    }
                }
            }

            ResetRow { reset: "temperatureLog"; enabled: screen.isManufacturer }

            SeparatorText {
                Layout.fillWidth: true
                text: qsTrId("label_message_counter_heading")
            }

            ExtendableInfo {
                objectName: "messageCounterSection"
                Layout.fillWidth: true

                content: Column {
                    objectName: "topCounters"
                    Repeater {
                        model: topCounters
                        CounterRow {
                            // The proxy may announce rows beyond its limit.
                            visible: index < screen.headingCounterRows
                            required property int index
                            height: visible && parent ? parent.height / screen.headingCounterRows : 0
                        }
                    }
                }

                extendedContent: Column {
                    objectName: "allCounters"
                    Repeater {
                        model: screen.messageCountModel
                        CounterRow {}
                    }
                }
            }

            ResetRow { reset: "messageCounter" }

            SeparatorText {
                Layout.fillWidth: true
                text: qsTrId("label_manufacturer_functions")
            }

            ResetRow {
                reset: "switchCycles"
                enabled: screen.isManufacturer
                Layout.bottomMargin: AppStyle.standardMargin
            }
        }
    }

    CustomDialog {
        id: resetConfirmation
        objectName: "serviceResetConfirmation"
        property string reset
        dialogTitle: screen.resetTitle(reset)
        heightPercent: 40
        acceptButtonText: qsTrId("tool_button_reset")
        acceptButtonIcon: "qrc:/img/reset.svg"
        rejectButtonText: qsTrId("button_cancel")
        rejectButtonIcon: "qrc:/img/close.svg"
        rejectButtonVisible: true
        onAccepted: screen.startReset(reset)

        TextPrimary {
            objectName: "serviceResetQuestion"
            anchors.fill: parent
            wrapMode: Text.Wrap
            text: qsTrId("text_service_reset_question")
        }
    }

    CustomDialog {
        id: resetOutcome
        objectName: "serviceResetOutcome"
        property string reset
        property bool succeeded: false
        dialogTitle: screen.resetTitle(reset)
        heightPercent: 40

        TextPrimary {
            objectName: "serviceResetOutcomeText"
            anchors.fill: parent
            wrapMode: Text.Wrap
            color: resetOutcome.succeeded ? defaultColor : AppStyle.colorError
            text: resetOutcome.succeeded ? qsTrId("text_service_reset_succeeded") : qsTrId("text_service_reset_failed")
        }
    }
}

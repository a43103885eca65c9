import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"

// The Status tab: the device's live state, messages, counters and safety settings. It only
// shows what the hub binds to it and raises signals; it never reads the device itself.
// A value the device has not reported is shown as unknown ("–"), never as 0: a number is then
// NaN, a time text empty, and the flame state and the messages have their known flags.
// Values that stopped updating (valuesStale) are dimmed under a note.
CustomPage {
    id: screen

    objectName: "screenDeviceStatus"
    title: qsTrId("screen_title_device_status")

    property bool hasInternalCommunication: true
    property bool valuesStale: false
    property bool flameStateKnown: true
    property bool messagesKnown: true
    property bool isFlameOn: false
    property bool hasError: false
    property bool hasWarning: false
    property bool hasInformation: false
    property string operationMode: ""
    property int operationModeNum: 0
    property string singleChannelCountDown: ""
    property var messageInformation: []
    property var messageWarning: []
    property var messageSimpleError: []
    property var messageCriticalError: []
    property bool showAuditlog: false
    property bool canDoDeviceRepairConfirmation: false
    property bool needsDeviceRepairConfirmation: false
    property string operatingTime: ""
    property string operatingTimeSeconds: ""
    property string timeFlameOn: ""
    property string timeFlameOff: ""
    property int overallHealthIndex: 0
    property real relaisSwitchCycles: 0
    property real deviceTemperature: 0
    property real deviceTemperatureMax: 0
    property bool hasTemperatureHistory: false
    property string deviceName: ""
    property string serialNumber: ""
    property bool showFirmwareUpdate: false
    property bool enableFirmwareUpdate: false
    property int settingsQualityRating: 0
    property int numberOfRanges: 0
    property int activeRange: 0
    property real intensity: 0
    property var settingsLoaded: []
    property var ffdt: []
    property var threshold: []
    property var uiWeight: []
    property var uvFilter: []
    property var irFilter: []
    property bool hasUISensor: false
    property bool hasUVFilter: false
    property bool hasIRFilter: false
    property string dsVersion: ""
    property string bootloaderVersion: ""
    property string fmVersion: ""

    readonly property bool hasMessage: hasInformation || hasWarning || hasError
    readonly property string unknownValue: "\u2013"
    readonly property int relaisGuaranteedCycles: 250000
    property url operationModeImage: "qrc:/img/op_mode_default.svg"

    signal readDeviceSettings(int range)
    signal readMessageLog()
    signal readAuditLog()
    signal confirmDeviceRepair()
    signal startFirmwareUpdate()

    readonly property var modeImages: [
        "qrc:/img/op_mode_init.svg", "qrc:/img/op_mode_default.svg", "qrc:/img/op_mode_normal.svg",
        "qrc:/img/op_mode_failure_shutdown.svg", "qrc:/img/op_mode_default.svg",
        "qrc:/img/op_mode_single_channel.svg", "qrc:/img/op_mode_default.svg", "qrc:/img/op_mode_default.svg",
        "qrc:/img/op_mode_update_enabled.svg", "qrc:/img/op_mode_update_only.svg",
        "qrc:/img/op_mode_first_start.svg", "qrc:/img/op_mode_default.svg"
    ]

    // A range's entry of a settings list; "???" until the range has been read.
    function settingOf(list, range) {
        if (!list || range < 0 || range >= list.length || list[range] === undefined || list[range] === null)
            return "???"
        return list[range]
    }
    function isLoaded(range) {
        return !!settingsLoaded && range >= 0 && range < settingsLoaded.length && settingsLoaded[range] === true
    }
    function ffdtText(range) {
        const value = settingOf(ffdt, range)
        return value === "???" ? "??? s" : (Number(value) / 100) + " s"
    }
    function weightUvText(range) {
        return settingOf(uiWeight, range) + " %"
    }
    function weightIrText(range) {
        const value = settingOf(uiWeight, range)
        return value === "???" ? "??? %" : (100 - Number(value)) + " %"
    }
    function filterText(list, range) {
        return qsTrId("prefix_filter_number") + settingOf(list, range)
    }
    function messageLines(list) {
        if (!messagesKnown)
            return [unknownValue]
        return list && list.length > 0 ? list : [qsTrId("text_none")]
    }
    function numberText(value, unit) {
        return isNaN(value) ? unknownValue : value + unit
    }
    function timeText(text) {
        return text !== "" ? text : unknownValue
    }

    // Without internal communication the mode says nothing; any mode other than normal
    // operation (or an unknown one) deserves the user's eye.
    function updateOperationModeImage() {
        if (!hasInternalCommunication) {
            operationModeImage = "qrc:/img/op_mode_default.svg"
            return
        }
        const known = operationModeNum >= 0 && operationModeNum < modeImages.length
        operationModeImage = known ? modeImages[operationModeNum] : "qrc:/img/op_mode_default.svg"
        if (operationModeNum !== 2 && operationModeNum !== 11)
            operationSection.showExtension = true
    }

    function requestRange(range) {
        if (range >= 0 && range < numberOfRanges)
            readDeviceSettings(range)
    }

    onHasInternalCommunicationChanged: updateOperationModeImage()
    onOperationModeNumChanged: updateOperationModeImage()
    onHasMessageChanged: {
        if (hasMessage)
            operationSection.showExtension = true
    }
    onOverallHealthIndexChanged: {
        if (overallHealthIndex !== 0)
            healthSection.showExtension = true
    }
    onActiveRangeChanged: rangeView.currentIndex = activeRange

    // A live value that is meaningless while the device's parts do not talk to each other.
    component LiveValue: TextValue {
        property bool dependsOnInternalCommunication: true
        readonly property bool struckThrough: dependsOnInternalCommunication && !screen.hasInternalCommunication
        font.strikeout: struckThrough
        enabled: !struckThrough
        opacity: struckThrough || screen.valuesStale ? 0.3 : 1.0
    }

    component SectionImage: ColoredImage {
        Layout.preferredWidth: AppStyle.customIconHeight
        Layout.preferredHeight: AppStyle.customIconHeight
        color: AppStyle.colorForeground
        opacity: screen.enabled ? 1.0 : 0.3
    }

    component FormLabel: TextSecondary {
        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
        horizontalAlignment: Text.AlignRight
    }

    // The safety settings of one range, with its reload button.
    component RangeSettings: CustomGroupBox {
        id: rangeBox
        property int range: 0
        objectName: "rangeSettings" + range

        RowLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: AppStyle.standardMargin

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: AppStyle.standardMargin

                FormLabel { text: qsTrId("safety_param_name_ffdt") + ":" }
                LiveValue { objectName: "ffdtValue" + rangeBox.range; text: screen.ffdtText(rangeBox.range) }
                FormLabel { text: qsTrId("safety_param_name_threshold") + ":" }
                LiveValue { objectName: "thresholdValue" + rangeBox.range; text: String(screen.settingOf(screen.threshold, rangeBox.range)) }
                FormLabel { text: qsTrId("label_weight_uv") + ":"; visible: screen.hasUISensor }
                LiveValue { objectName: "weightUvValue" + rangeBox.range; text: screen.weightUvText(rangeBox.range); visible: screen.hasUISensor }
                FormLabel { text: qsTrId("label_weight_ir") + ":"; visible: screen.hasUISensor }
                LiveValue { objectName: "weightIrValue" + rangeBox.range; text: screen.weightIrText(rangeBox.range); visible: screen.hasUISensor }
                FormLabel { text: qsTrId("safety_param_name_filter_uv") + ":"; visible: screen.hasUVFilter }
                LiveValue { objectName: "uvFilterValue" + rangeBox.range; text: screen.filterText(screen.uvFilter, rangeBox.range); visible: screen.hasUVFilter }
                FormLabel { text: qsTrId("safety_param_name_filter_ir") + ":"; visible: screen.hasIRFilter }
                LiveValue { objectName: "irFilterValue" + rangeBox.range; text: screen.filterText(screen.irFilter, rangeBox.range); visible: screen.hasIRFilter }
            }

            CustomToolButton {
                objectName: "reloadButton" + rangeBox.range
                Layout.alignment: Qt.AlignTop
                implicitWidth: AppStyle.standardButtonHeight
                icon.source: "qrc:/img/arrow_repeat.svg"
                text: qsTrId("tool_button_reload")
                enabled: screen.hasInternalCommunication
                onClicked: screen.readDeviceSettings(rangeBox.range)
            }
        }
    }

    component MessageRow: RowLayout {
        id: messageRow
        property string label
        property var lines: []
        property bool dependsOnInternalCommunication: false
        property string listName
        Layout.fillWidth: true

        TextSecondary {
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: AppStyle.customIconHeight * 3
            text: messageRow.label
            wrapMode: Text.Wrap
        }
        Column {
            objectName: messageRow.listName
            Layout.fillWidth: true
            Repeater {
                model: screen.messageLines(messageRow.lines)
                LiveValue {
                    required property var modelData
                    width: parent ? parent.width : 0
                    text: modelData
                    wrapMode: Text.Wrap
                    dependsOnInternalCommunication: messageRow.dependsOnInternalCommunication
                }
            }
        }
    }

    header: Item {
        objectName: "statusIntensityArea"
        implicitHeight: intensityColumn.implicitHeight + 2 * AppStyle.standardMargin

        RowLayout {
            id: intensityColumn
            anchors.fill: parent
            anchors.margins: AppStyle.standardMargin
            spacing: AppStyle.standardMargin

            ColoredImage {
                Layout.preferredWidth: AppStyle.customIconHeight
                Layout.preferredHeight: AppStyle.customIconHeight
                source: "qrc:/img/status.svg"
                color: AppStyle.colorForeground
                opacity: screen.enabled ? 1.0 : 0.3
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: AppStyle.standardMargin
                TextSecondary {
                    objectName: "staleValuesNote"
                    Layout.fillWidth: true
                    visible: screen.valuesStale
                    color: AppStyle.colorWarning
                    wrapMode: Text.Wrap
                    text: qsTrId("text_live_values_not_current")
                }
                RowLayout {
                    Layout.fillWidth: true
                    TextSecondary { text: qsTrId("safety_param_name_threshold") + ":" }
                    LiveValue {
                        objectName: "activeThresholdValue"
                        dependsOnInternalCommunication: false
                        text: String(screen.settingOf(screen.threshold, screen.activeRange))
                    }
                    Item { Layout.fillWidth: true }
                    TextSecondary { text: qsTrId("label_intensity") + ":" }
                    LiveValue {
                        objectName: "intensityValue"
                        dependsOnInternalCommunication: false
                        text: isNaN(screen.intensity) ? screen.unknownValue : Math.round(screen.intensity)
                    }
                }
                IntensityIndicatorBar {
                    objectName: "statusIntensityBar"
                    Layout.fillWidth: true
                    Layout.preferredHeight: AppStyle.standardMargin * 6
                    enabled: !isNaN(screen.intensity) && !screen.valuesStale
                    intensity: isNaN(screen.intensity) ? 0 : screen.intensity
                    threshold: {
                        const value = screen.settingOf(screen.threshold, screen.activeRange)
                        return value === "???" ? 0 : Number(value)
                    }
                }
            }
            HelpButton {
                objectName: "statusHelpButton"
                onClicked: helpDialog.open()
            }
        }
    }

    CustomScrollView {
        id: scrollView
        objectName: "statusScrollView"
        anchors.fill: parent
        clip: true
        contentWidth: availableWidth

        ColumnLayout {
            width: scrollView ? scrollView.availableWidth : 0
            spacing: AppStyle.standardMargin

            ExtendableInfo {
                id: operationSection
                objectName: "operationSection"
                Layout.fillWidth: true
                Layout.margins: AppStyle.standardMargin

                content: RowLayout {
                    spacing: AppStyle.standardMargin
                    SectionImage { objectName: "operationModeImage"; source: screen.operationModeImage }
                    TextPrimary { text: qsTrId("label_operation_mode") }
                    LiveValue {
                        objectName: "operationModeText"
                        Layout.fillWidth: true
                        text: screen.operationMode
                        elide: Text.ElideRight
                    }
                    DeviceStateIndicator {
                        objectName: "statusStateIndicator"
                        showFlameStatus: screen.flameStateKnown
                        isFlameOn: screen.isFlameOn
                        hasError: screen.hasError
                        hasWarning: screen.hasWarning
                        hasInformation: screen.hasInformation
                    }
                }

                extendedContent: RowLayout {
                    spacing: AppStyle.standardMargin

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        RowLayout {
                            objectName: "countDownRow"
                            visible: screen.singleChannelCountDown !== ""
                            TextSecondary { text: qsTrId("label_single_channel_count_down") }
                            TextValue { objectName: "countDownValue"; text: screen.singleChannelCountDown }
                        }
                        MessageRow {
                            listName: "criticalErrorLines"
                            label: qsTrId("label_message_critical_error")
                            lines: screen.messageCriticalError
                            dependsOnInternalCommunication: true
                        }
                        MessageRow {
                            listName: "simpleErrorLines"
                            label: qsTrId("label_message_simple_error")
                            lines: screen.messageSimpleError
                            dependsOnInternalCommunication: true
                        }
                        MessageRow {
                            listName: "warningLines"
                            label: qsTrId("label_message_warning")
                            lines: screen.messageWarning
                        }
                        MessageRow {
                            listName: "informationLines"
                            label: qsTrId("label_message_information")
                            lines: screen.messageInformation
                        }
                    }

                    ColumnLayout {
                        id: logButtons
                        Layout.alignment: Qt.AlignTop
                        Layout.maximumWidth: (operationSection ? operationSection.width : 0) * 0.4
                        readonly property real buttonWidth: Math.max(messageLogButton.implicitWidth,
                            auditLogButton.implicitWidth, repairButton.implicitWidth)
                        CustomButton {
                            id: messageLogButton
                            objectName: "messageLogButton"
                            Layout.preferredWidth: logButtons ? logButtons.buttonWidth : 0
                            Layout.maximumWidth: (operationSection ? operationSection.width : 0) * 0.4
                            icon.source: "qrc:/img/book.svg"
                            text: qsTrId("button_message_log")
                            onClicked: screen.readMessageLog()
                        }
                        CustomButton {
                            id: auditLogButton
                            objectName: "auditLogButton"
                            Layout.preferredWidth: logButtons ? logButtons.buttonWidth : 0
                            Layout.maximumWidth: (operationSection ? operationSection.width : 0) * 0.4
                            visible: screen.showAuditlog
                            icon.source: "qrc:/img/book.svg"
                            text: qsTrId("button_audit_log")
                            onClicked: screen.readAuditLog()
                        }
                        CustomButton {
                            id: repairButton
                            objectName: "confirmRepairButton"
                            Layout.preferredWidth: logButtons ? logButtons.buttonWidth : 0
                            Layout.maximumWidth: (operationSection ? operationSection.width : 0) * 0.4
                            visible: screen.needsDeviceRepairConfirmation
                            enabled: screen.canDoDeviceRepairConfirmation
                            icon.source: "qrc:/img/confirm_repair.svg"
                            text: qsTrId("tool_button_confirm_repair")
                            onClicked: screen.confirmDeviceRepair()
                        }
                    }
                }
            }

            ExtendableInfo {
                id: healthSection
                objectName: "healthSection"
                Layout.fillWidth: true
                Layout.leftMargin: AppStyle.standardMargin
                Layout.rightMargin: AppStyle.standardMargin

                content: RowLayout {
                    spacing: AppStyle.standardMargin
                    SectionImage { source: "qrc:/img/health.svg" }
                    TextPrimary { Layout.fillWidth: true; text: qsTrId("label_device_health"); elide: Text.ElideRight }
                    // The rating rests on the device's warnings: none before they are known.
                    QualityIndicator {
                        objectName: "healthIndicator"
                        visible: screen.messagesKnown
                        qualityRating: screen.overallHealthIndex
                    }
                }

                extendedContent: GridLayout {
                    columns: 3
                    columnSpacing: AppStyle.standardMargin

                    TextSecondary { text: qsTrId("label_relais_switch_cycles") }
                    LiveValue { objectName: "relaisSwitchCyclesValue"; text: screen.numberText(screen.relaisSwitchCycles, "") }
                    CustomProgressBar {
                        objectName: "relaisSwitchCyclesBar"
                        Layout.fillWidth: true
                        from: 0
                        to: screen.relaisGuaranteedCycles
                        value: screen.hasInternalCommunication && !isNaN(screen.relaisSwitchCycles)
                            ? Math.min(screen.relaisGuaranteedCycles, screen.relaisSwitchCycles) : 0
                    }
                    TextSecondary { text: qsTrId("label_dev_temp_current") }
                    LiveValue {
                        objectName: "deviceTemperatureValue"
                        text: screen.numberText(screen.deviceTemperature, " °C")
                        font.bold: true
                        Layout.columnSpan: 2
                    }
                    TextSecondary { text: qsTrId("label_dev_temp_maximum_recorded"); visible: screen.hasTemperatureHistory }
                    LiveValue {
                        objectName: "deviceTemperatureMaxValue"
                        visible: screen.hasTemperatureHistory
                        text: screen.numberText(screen.deviceTemperatureMax, " °C")
                        font.bold: true
                        Layout.columnSpan: 2
                    }
                }
            }

            ExtendableInfo {
                id: settingsSection
                objectName: "settingsSection"
                Layout.fillWidth: true
                Layout.leftMargin: AppStyle.standardMargin
                Layout.rightMargin: AppStyle.standardMargin

                onShowExtensionChanged: {
                    if (showExtension && !screen.isLoaded(screen.activeRange))
                        screen.requestRange(screen.activeRange)
                }

                content: RowLayout {
                    spacing: AppStyle.standardMargin
                    SectionImage { source: "qrc:/img/settings_device.svg" }
                    TextPrimary { Layout.fillWidth: true; text: qsTrId("label_device_settings"); elide: Text.ElideRight }
                }

                extendedContent: RangeTabView {
                    id: rangeView
                    objectName: "statusRangeView"
                    implicitHeight: AppStyle.customBarHeight
                        + Math.max(...[rangeA, rangeB, rangeC, rangeD].map(function(box) { return box ? box.implicitHeight : 0 }))
                    numberOfRanges: screen.numberOfRanges
                    currentRange: screen.activeRange
                    // The user's switch to a range not read yet asks for it; the active range
                    // comes with the poll.
                    onCurrentIndexChanged: {
                        if (currentIndex !== screen.activeRange && !screen.isLoaded(currentIndex))
                            screen.requestRange(currentIndex)
                    }
                    contentA: RangeSettings { id: rangeA; range: 0 }
                    contentB: RangeSettings { id: rangeB; range: 1 }
                    contentC: RangeSettings { id: rangeC; range: 2 }
                    contentD: RangeSettings { id: rangeD; range: 3 }
                }
            }

            ExtendableInfo {
                objectName: "infoSection"
                Layout.fillWidth: true
                Layout.leftMargin: AppStyle.standardMargin
                Layout.rightMargin: AppStyle.standardMargin
                Layout.bottomMargin: AppStyle.standardMargin

                content: RowLayout {
                    spacing: AppStyle.standardMargin
                    SectionImage { source: "qrc:/img/firmware.svg" }
                    TextPrimary { text: qsTrId("label_device_info") }
                    TextValue {
                        objectName: "deviceNameValue"
                        Layout.fillWidth: true
                        text: screen.deviceName
                        elide: Text.ElideRight
                    }
                }

                extendedContent: RowLayout {
                    spacing: AppStyle.standardMargin

                    GridLayout {
                        Layout.fillWidth: true
                        columns: 2
                        columnSpacing: AppStyle.standardMargin

                        FormLabel { text: qsTrId("label_serial_number") }
                        TextValue { objectName: "serialNumberValue"; text: screen.serialNumber }
                        TextPrimary { Layout.columnSpan: 2; font.bold: true; text: qsTrId("label_operating_time") }
                        FormLabel { text: qsTrId("label_total_time") }
                        Row {
                            spacing: AppStyle.standardMargin
                            TextValue {
                                id: totalTime
                                objectName: "operatingTimeValue"
                                property bool showSeconds: false
                                opacity: screen.valuesStale ? 0.3 : 1.0
                                text: screen.timeText(screen.operatingTime)
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: totalTime.showSeconds = !totalTime.showSeconds
                                }
                            }
                            TextValue {
                                objectName: "operatingTimeSecondsValue"
                                visible: totalTime.showSeconds
                                opacity: totalTime.opacity
                                text: screen.timeText(screen.operatingTimeSeconds)
                            }
                        }
                        FormLabel { text: qsTrId("label_time_in_state_flame_on") }
                        LiveValue { objectName: "timeFlameOnValue"; text: screen.timeText(screen.timeFlameOn) }
                        FormLabel { text: qsTrId("label_time_in_state_flame_off") }
                        LiveValue { objectName: "timeFlameOffValue"; text: screen.timeText(screen.timeFlameOff) }
                        TextPrimary { Layout.columnSpan: 2; font.bold: true; text: qsTrId("label_firmware_versions") }
                        FormLabel { text: qsTrId("label_bootloader") }
                        TextValue { objectName: "bootloaderVersionValue"; text: screen.bootloaderVersion }
                        FormLabel { text: qsTrId("label_safety_firmware") }
                        TextValue { objectName: "fmVersionValue"; text: screen.fmVersion }
                        FormLabel { text: qsTrId("label_communication_firmware") }
                        TextValue { objectName: "dsVersionValue"; text: screen.dsVersion }
                    }

                    Item {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: AppStyle.standardButtonHeight
                        implicitHeight: AppStyle.standardButtonHeight
                        CustomToolButton {
                            objectName: "firmwareUpdateButton"
                            anchors.fill: parent
                            visible: screen.showFirmwareUpdate
                            enabled: screen.enableFirmwareUpdate
                            icon.source: "qrc:/img/upgrade.svg"
                            text: qsTrId("tool_button_firmware_update")
                            onClicked: screen.startFirmwareUpdate()
                        }
                    }
                }
            }
        }
    }

    DialogHelp {
        id: helpDialog
        objectName: "statusHelpDialog"

        component HelpEntry: RowLayout {
            id: helpEntry
            property url image
            property color tint: AppStyle.colorForeground
            property bool tinted: false
            property string heading
            property string body
            width: parent ? parent.width : 0
            spacing: AppStyle.standardMargin
            ColoredImage {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: AppStyle.customIconHeight
                Layout.preferredHeight: AppStyle.customIconHeight
                source: helpEntry.image
                color: helpEntry.tint
                overlayEnabled: helpEntry.tinted
            }
            ColumnLayout {
                Layout.fillWidth: true
                TextPrimary { Layout.fillWidth: true; font.bold: true; text: helpEntry.heading; wrapMode: Text.Wrap }
                TextPrimary { Layout.fillWidth: true; text: helpEntry.body; wrapMode: Text.Wrap }
            }
        }

        ScrollView {
            id: helpScroll
            anchors.fill: parent
            clip: true
            contentWidth: availableWidth
            Column {
                width: helpScroll ? helpScroll.availableWidth : 0
                spacing: 20
                HelpEntry { image: "qrc:/img/flame_on.svg"; heading: qsTrId("label_state_flame_on"); body: qsTrId("help_text_state_flame_on") }
                HelpEntry { image: "qrc:/img/flame_off.svg"; heading: qsTrId("label_state_flame_off"); body: qsTrId("help_text_state_flame_off") }
                HelpEntry { image: "qrc:/img/message_error.svg"; tinted: true; tint: AppStyle.colorError; heading: qsTrId("label_state_error"); body: qsTrId("help_text_state_error") }
                HelpEntry { image: "qrc:/img/message_warning.svg"; tinted: true; tint: AppStyle.colorWarning; heading: qsTrId("label_state_warning"); body: qsTrId("help_text_state_warning") }
                HelpEntry { image: "qrc:/img/message_information.svg"; tinted: true; tint: AppStyle.colorInformation; heading: qsTrId("label_state_information"); body: qsTrId("help_text_state_information") }
            }
        }
    }
}

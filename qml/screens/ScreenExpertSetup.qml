import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style
import Kivo.Utils
import Handler.ExpertSetup 1.0
import Handler.Task 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The manual setup: every safety setting of the device in one form, the values read beside
// the user's choices. Save hands all of them to the handler in a fixed order and opens the
// write page; the handler writes only what differs from the values read.
CustomPage {
    id: screen

    objectName: "screenExpertSetup"
    title: qsTrId("screen_title_expert_setup")
    backButtonCloses: true

    // Its own ExpertSetupHandler; a test may hand it another object with the same calls.
    property QtObject handler: expertSetupHandler
    required property var stack
    required property var stage
    property alias currentRange: rangeView.currentRange
    property alias numberOfRanges: rangeView.numberOfRanges

    property bool enableKivoTime: true
    property int currentKivoTime: 0
    property int selectedKivoTime: 0
    property bool showHarmonicDetection: true
    property bool enableHarmonicDetection: true
    property bool currentHarmonicDetectionEnabled: false
    property bool selectedHarmonicDetectionEnabled: false
    property real minThreshold: 42
    readonly property real maxThreshold: SettingLimits.highestIntensityThreshold
    property bool showThreshold: true
    property var currentIntensityThreshold: [0, 0, 0, 0]
    property var selectedIntensityThreshold: [0, 0, 0, 0]
    property var currentBlockThreshold: [0, 0, 0, 0]
    property var selectedBlockThreshold: [0, 0, 0, 0]
    property var currentIntensityHysteresis: [0, 0, 0, 0]
    property var selectedIntensityHysteresis: [0, 0, 0, 0]
    property var currentBlockHysteresis: [0, 0, 0, 0]
    property var selectedBlockHysteresis: [0, 0, 0, 0]
    property bool showUV: true
    property bool showIR: true
    property var currentFilterUV: [0, 0, 0, 0]
    property var selectedFilterUV: [0, 0, 0, 0]
    property var currentFilterIR: [0, 0, 0, 0]
    property var selectedFilterIR: [0, 0, 0, 0]
    property var currentUIWeight: [0, 0, 0, 0]
    property var selectedUIWeight: [0, 0, 0, 0]
    property var currentSwitchOnTime: [0, 0, 0, 0]
    property var selectedSwitchOnTime: [0, 0, 0, 0]
    property var currentSwitchOnStability: [0, 0, 0, 0]
    property var selectedSwitchOnStability: [0, 0, 0, 0]
    property bool enableFFDT: true
    property var currentFFDT: [0, 0, 0, 0]
    property var selectedFFDT: [0, 0, 0, 0]

    // The form holds values read from the device only once the settings task has come; until
    // then (and for good after a failed read) Save stays off, so no zero reaches the device.
    property bool settingsLoaded: false
    property bool readFailed: false
    property bool hasChanges: false
    readonly property bool canSave: settingsLoaded && hasChanges
    readonly property alias resetDialog: resetDialog
    readonly property alias floatingRangeTabBar: floatingTabBar
    readonly property alias rangeView: rangeView

    signal error(string error)
    signal finished()
    signal close()

    readonly property var perRangeArrays: ["IntensityThreshold", "BlockThreshold", "IntensityHysteresis", "BlockHysteresis",
        "FilterUV", "FilterIR", "UIWeight", "SwitchOnTime", "SwitchOnStability", "FFDT"]

    function fill(task) {
        currentKivoTime = selectedKivoTime = task.maxSingleChannelTime()
        currentHarmonicDetectionEnabled = selectedHarmonicDetectionEnabled = task.harmonicTestMode() !== 3
        const read = {
            IntensityThreshold: function(i) { return task.intensityThreshold(i) },
            BlockThreshold: function(i) { return task.blockThreshold(i) },
            IntensityHysteresis: function(i) { return task.intensityHysteresis(i) },
            BlockHysteresis: function(i) { return task.blockHysteresis(i) },
            FilterUV: function(i) { return task.filterUV(i) },
            FilterIR: function(i) { return task.filterIR(i) },
            UIWeight: function(i) { return task.uiWeight(i) },
            SwitchOnTime: function(i) { return task.switchOnTime(i) },
            SwitchOnStability: function(i) { return task.switchOnStability(i) },
            FFDT: function(i) { return task.ffdt(i) }
        }
        for (const name of perRangeArrays) {
            const values = [0, 0, 0, 0]
            for (let i = 0; i < Math.min(numberOfRanges, 4); ++i)
                values[i] = read[name](i)
            screen["current" + name] = values
            screen["selected" + name] = values.slice()
        }
        settingsLoaded = true
        readFailed = false
        checkChanges()
        rangeView.currentIndex = currentRange
    }

    function differs(name) {
        return String(screen["current" + name]) !== String(screen["selected" + name])
    }

    function checkChanges() {
        hasChanges = (enableKivoTime && currentKivoTime !== selectedKivoTime)
            || (showHarmonicDetection && enableHarmonicDetection
                && currentHarmonicDetectionEnabled !== selectedHarmonicDetectionEnabled)
            || differs("IntensityThreshold") || differs("BlockThreshold")
            || differs("IntensityHysteresis") || differs("BlockHysteresis")
            || (showUV && differs("FilterUV")) || (showIR && differs("FilterIR"))
            || (showUV && showIR && differs("UIWeight"))
            || differs("SwitchOnTime") || differs("SwitchOnStability")
            || (enableFFDT && differs("FFDT"))
    }

    // The array is taken, changed and assigned back, so that its rows see the change.
    function setSelected(name, range, value) {
        const values = screen["selected" + name].slice()
        values[range] = value
        screen["selected" + name] = values
    }

    function saveChanges() {
        if (!canSave)
            return
        screen.handler.setKivoTime(selectedKivoTime)
        // The handler knows detection only as on (mode 0) and off (mode 3): a device in mode 1
        // or 2 keeps its mode unless the user changed the row.
        if (selectedHarmonicDetectionEnabled !== currentHarmonicDetectionEnabled)
            screen.handler.setHarmonicDetection(selectedHarmonicDetectionEnabled)
        // A value the handler refuses (false) is not written: its error shows instead, and no
        // write starts with the value the user chose left out.
        let refused = false
        for (let i = 0; i < numberOfRanges; ++i) {
            const taken = [
                screen.handler.setFFDT(i, selectedFFDT[i]),
                screen.handler.setThresholds(i, selectedIntensityThreshold[i], selectedIntensityHysteresis[i],
                                             selectedBlockThreshold[i], selectedBlockHysteresis[i]),
                screen.handler.setFilter(i, selectedFilterUV[i], selectedFilterIR[i], selectedUIWeight[i]),
                screen.handler.setSwitchOn(i, selectedSwitchOnTime[i], selectedSwitchOnStability[i])
            ]
            refused = refused || taken.indexOf(false) >= 0
        }
        if (refused)
            return
        const writePage = writeScreen.createObject(stage, { width: stack.width, height: stack.height })
        stack.push(writePage)
        writePage.startTransfer()
    }

    function resetToDefaults() {
        const defaults = screen.handler.defaultSettings()
        if (resetRangeIndependentBox.checked) {
            if (enableKivoTime)
                selectedKivoTime = defaults.maxSingleChannelTime()
            if (enableHarmonicDetection && showHarmonicDetection)
                selectedHarmonicDetectionEnabled = defaults.harmonicTestMode() !== 3
        }
        const boxes = [resetRangeABox, resetRangeBBox, resetRangeCBox, resetRangeDBox]
        const values = {}
        for (const name of perRangeArrays)
            values[name] = screen["selected" + name].slice()
        for (let range = 0; range < 4; ++range) {
            if (!boxes[range].checked || !boxes[range].shown)
                continue
            if (enableFFDT)
                values.FFDT[range] = defaults.ffdt(range)
            values.IntensityThreshold[range] = defaults.intensityThreshold(range)
            values.BlockThreshold[range] = defaults.blockThreshold(range)
            values.IntensityHysteresis[range] = defaults.intensityHysteresis(range)
            values.BlockHysteresis[range] = defaults.blockHysteresis(range)
            values.FilterUV[range] = defaults.filterUV(range)
            values.FilterIR[range] = defaults.filterIR(range)
            values.UIWeight[range] = defaults.uiWeight(range)
            values.SwitchOnTime[range] = defaults.switchOnTime(range)
            values.SwitchOnStability[range] = defaults.switchOnStability(range)
        }
        for (const name of perRangeArrays)
            screen["selected" + name] = values[name]
        checkChanges()
    }

    function updateFloatingTabBar() {
        const viewTop = rangeView.mapToItem(scrollView, 0, 0).y
        floatingTabBar.visible = viewTop < 0
    }

    ExpertSetupHandler {
        id: expertSetupHandler
        objectName: "expertSetupHandler"
    }

    Connections {
        target: screen.handler
        ignoreUnknownSignals: true

        function onWorkerErrorChanged() { screen.error(screen.handler.workerError) }
        function onSettingsReadFailed() {
            screen.readFailed = true
            screen.error(qsTrId("label_expert_setup_read_failed"))
        }
        function onNextTask(task) {
            if (task.type === Task.SELECT_EXPERT_SETUP)
                screen.fill(task)
            else if (task.type === Task.FINISH_SETUP)
                screen.finished()
            else
                console.debug("ExpertSetupHandler: unhandled task", task)
        }
    }

    Component {
        id: writeScreen

        ScreenUnlockAndWrite {
            title: qsTrId("screen_title_device_settings_expert")
            // The page may outlive the form by a moment when the stage goes.
            writeProgress: screen.handler ? screen.handler.transferProgress : 0
            readProgress: screen.handler ? screen.handler.readBackProgress : 0
            checkSumWritten: screen.handler ? screen.handler.transferCheckSumWritten : "??-??-??-??"
            checkSumRead: screen.handler ? screen.handler.transferCheckSumReadBack : "??-??-??-??"
            showWriteProgress: true
            showReadProgress: true

            onStartTransfer: screen.handler.writeSettings()
            onCanceled: {
                screen.stack.goBackward()
                screen.stack.clearHistory()
            }
            onFinished: screen.handler.confirmFunctionalValidation()
        }
    }

    header: Rectangle {
        implicitHeight: AppStyle.standardButtonHeight
        color: AppStyle.colorPrimary

        CustomToolBar {
            anchors.fill: parent
            buttonModel: ObjectModel {
                CustomToolButton {
                    objectName: "expertResetButton"
                    icon.source: "qrc:/img/reset.svg"
                    text: qsTrId("toolbutton_reset")
                    enabled: screen.settingsLoaded
                    onClicked: resetDialog.open()
                }
            }
        }
    }

    footer: CustomButton {
        objectName: "expertSaveButton"
        text: qsTrId("button_save")
        icon.source: "qrc:/img/save.svg"
        enabled: screen.canSave
        onClicked: screen.saveChanges()
    }

    // A form row whose editor opens inside it. Accepting stores what the editor shows, also
    // when it opened at the end of its range for a value read beyond it: the row then shows
    // the value stored, and Save hands over that value.
    component EditRow: KeyValueAction {
        id: editRow

        property var load: function() {}
        property var editorValue: function() { return undefined }
        property var store: function(value) {}
        property var beforeAccept: function() {}

        width: parent ? parent.width : 0
        toolIcon: "qrc:/img/edit.svg"
        toolEnabled: enabled

        onTriggered: {
            if (!enabled || editorIsOpen)
                return
            load()
            openEditor()
        }
        onEditorAccepted: {
            beforeAccept()
            store(editorValue())
            screen.checkChanges()
            closeEditor()
        }
        onEditorCanceled: closeEditor()
        onHeightChanged: {
            if (editorIsOpen)
                scrollView.ensureVisible(editRow)
        }
    }

    // A slider with a jog strip and a number field; Enter and the row's accept apply the field.
    component NumberEditor: Column {
        id: numberEditor

        property alias slider: sliderLoader.item
        property Component sliderComponent
        property string suffix: ""

        function show(value) {
            slider.value = value
            field.text = String(Math.round(slider.value))
        }

        // Whole numbers only; above the upper limit or no number: ignored; below: the lower limit.
        function applyField() {
            const number = field.wholeNumber()
            if (isNaN(number) || number > slider.to)
                return
            slider.value = Math.max(number, slider.from)
            field.text = String(Math.round(slider.value))
        }

        spacing: AppStyle.standardMargin / 2

        Loader {
            id: sliderLoader
            width: parent.width
            sourceComponent: numberEditor.sliderComponent
        }
        RelativeSlider {
            objectName: "numberEditorJog"
            width: parent.width
            slider: numberEditor.slider
        }
        Row {
            anchors.right: parent.right
            spacing: AppStyle.standardMargin / 2

            InputFieldNumeric {
                id: field
                objectName: "numberEditorField"
                width: 160
                onNumberAccepted: numberEditor.applyField()
            }
            TextPrimary {
                anchors.verticalCenter: parent.verticalCenter
                text: numberEditor.suffix
                visible: text !== ""
            }
        }
        Connections {
            target: numberEditor.slider
            ignoreUnknownSignals: true
            function onValueChanged() {
                if (numberEditor.slider.pressed)
                    field.text = String(Math.round(numberEditor.slider.value))
            }
            function onPressedChanged() { field.text = String(Math.round(numberEditor.slider.value)) }
        }
    }

    // A slider with its value written below it.
    component SliderEditor: Column {
        property alias slider: plainSlider
        property string suffix: ""

        spacing: AppStyle.standardMargin / 2

        CustomSlider {
            id: plainSlider
            objectName: "sliderEditorSlider"
            width: parent.width
            snapMode: Slider.SnapAlways
        }
        TextPrimary {
            objectName: "sliderEditorValue"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Math.round(plainSlider.value) + parent.suffix
        }
    }

    // The rows of one range.
    component RangeEditor: Column {
        id: rangeEditor

        required property int index

        spacing: AppStyle.standardMargin / 2

        EditRow {
            objectName: "ffdtRow" + rangeEditor.index
            enabled: screen.enableFFDT
            key: qsTrId("safety_param_name_ffdt")
            value: screen.selectedFFDT[rangeEditor.index] / 100 + qsTrId("label_suffix_time_seconds")
            editor: SelectorFFDT {
                id: ffdtSelector
                objectName: "ffdtSelector" + rangeEditor.index
                height: 150
            }
            load: function() { ffdtSelector.fromHundredths(screen.selectedFFDT[rangeEditor.index]) }
            editorValue: function() { return ffdtSelector.hundredths() }
            store: function(value) { screen.setSelected("FFDT", rangeEditor.index, value) }
        }

        SeparatorText {
            width: parent.width
            visible: screen.showThreshold
            text: qsTrId("label_thresholds")
        }
        EditRow {
            objectName: "thresholdRow" + rangeEditor.index
            visible: screen.showThreshold
            key: qsTrId("safety_param_name_threshold")
            value: Number(screen.selectedIntensityThreshold[rangeEditor.index]).toFixed(0)
            editor: NumberEditor {
                id: thresholdEditor
                objectName: "thresholdEditor" + rangeEditor.index
                sliderComponent: WarpedSlider {
                    objectName: "thresholdSlider"
                    from: screen.minThreshold
                    to: screen.maxThreshold
                    stepSize: 1
                    warp: function(x) { return Math.log(x + 1) / Math.log(3) }
                    warpBack: function(y) { return Math.ceil(Math.pow(3, y) - 1) }
                }
            }
            load: function() { thresholdEditor.show(screen.selectedIntensityThreshold[rangeEditor.index]) }
            beforeAccept: function() { thresholdEditor.applyField() }
            editorValue: function() { return thresholdEditor.slider.value }
            store: function(value) { screen.setSelected("IntensityThreshold", rangeEditor.index, value) }
        }
        EditRow {
            objectName: "hysteresisRow" + rangeEditor.index
            visible: screen.showThreshold
            key: qsTrId("safety_param_name_threshold_hysteresis")
            value: screen.selectedIntensityHysteresis[rangeEditor.index] + " %"
            editor: NumberEditor {
                id: hysteresisEditor
                suffix: " %"
                sliderComponent: CustomSlider { from: 0; to: 100; stepSize: 1; snapMode: Slider.SnapAlways }
            }
            load: function() { hysteresisEditor.show(screen.selectedIntensityHysteresis[rangeEditor.index]) }
            beforeAccept: function() { hysteresisEditor.applyField() }
            editorValue: function() { return hysteresisEditor.slider.value }
            store: function(value) { screen.setSelected("IntensityHysteresis", rangeEditor.index, value) }
        }
        EditRow {
            objectName: "blockThresholdRow" + rangeEditor.index
            visible: screen.showThreshold
            key: qsTrId("safety_param_name_block_threshold")
            value: screen.selectedBlockThreshold[rangeEditor.index] + " %"
            editor: NumberEditor {
                id: blockEditor
                suffix: " %"
                sliderComponent: CustomSlider { from: 1; to: 10000; stepSize: 1; snapMode: Slider.SnapAlways }
            }
            load: function() { blockEditor.show(screen.selectedBlockThreshold[rangeEditor.index]) }
            beforeAccept: function() { blockEditor.applyField() }
            editorValue: function() { return blockEditor.slider.value }
            store: function(value) { screen.setSelected("BlockThreshold", rangeEditor.index, value) }
        }
        EditRow {
            objectName: "blockHysteresisRow" + rangeEditor.index
            visible: screen.showThreshold
            key: qsTrId("safety_param_name_block_threshold_hysteresis")
            value: screen.selectedBlockHysteresis[rangeEditor.index] + " %"
            editor: NumberEditor {
                id: blockHysteresisEditor
                suffix: " %"
                sliderComponent: CustomSlider { from: -100; to: 100; stepSize: 1; snapMode: Slider.SnapAlways }
            }
            load: function() { blockHysteresisEditor.show(screen.selectedBlockHysteresis[rangeEditor.index]) }
            beforeAccept: function() { blockHysteresisEditor.applyField() }
            editorValue: function() { return blockHysteresisEditor.slider.value }
            store: function(value) { screen.setSelected("BlockHysteresis", rangeEditor.index, value) }
        }

        SeparatorText {
            width: parent.width
            visible: screen.showUV || screen.showIR
            text: qsTrId("label_filters")
        }
        EditRow {
            objectName: "filterUVRow" + rangeEditor.index
            visible: screen.showUV
            key: qsTrId("safety_param_name_filter_uv")
            value: qsTrId("prefix_filter_number") + screen.selectedFilterUV[rangeEditor.index]
            editor: CustomSpinBox {
                id: filterUVBox
                objectName: "filterUVSpinBox" + rangeEditor.index
                from: 1
                to: 10
                prefix: qsTrId("prefix_filter_number")
            }
            load: function() { filterUVBox.value = screen.selectedFilterUV[rangeEditor.index] }
            editorValue: function() { return filterUVBox.value }
            store: function(value) { screen.setSelected("FilterUV", rangeEditor.index, value) }
        }
        EditRow {
            objectName: "filterIRRow" + rangeEditor.index
            visible: screen.showIR
            key: qsTrId("safety_param_name_filter_ir")
            value: qsTrId("prefix_filter_number") + screen.selectedFilterIR[rangeEditor.index]
            editor: CustomSpinBox {
                id: filterIRBox
                objectName: "filterIRSpinBox" + rangeEditor.index
                from: 1
                to: 10
                prefix: qsTrId("prefix_filter_number")
            }
            load: function() { filterIRBox.value = screen.selectedFilterIR[rangeEditor.index] }
            editorValue: function() { return filterIRBox.value }
            store: function(value) { screen.setSelected("FilterIR", rangeEditor.index, value) }
        }
        EditRow {
            objectName: "uvWeightRow" + rangeEditor.index
            visible: screen.showUV && screen.showIR
            key: qsTrId("safety_param_name_weight_uv")
            value: "<table><tr><td align=\"right\">" + screen.selectedUIWeight[rangeEditor.index] + "%</td><td>&nbsp;"
                   + qsTrId("label_weight_uv") + "</td></tr><tr><td align=\"right\">"
                   + (100 - screen.selectedUIWeight[rangeEditor.index]) + "%</td><td>&nbsp;"
                   + qsTrId("label_weight_ir") + "</td></tr></table>"
            editor: SelectorUvWeight {
                id: weightSelector
                objectName: "uvWeightSelector" + rangeEditor.index
            }
            load: function() { weightSelector.uvWeight = screen.selectedUIWeight[rangeEditor.index] }
            editorValue: function() { return weightSelector.uvWeight }
            store: function(value) { screen.setSelected("UIWeight", rangeEditor.index, value) }
        }

        SeparatorText {
            width: parent.width
            text: qsTrId("label_switch_on_settings")
        }
        EditRow {
            objectName: "switchOnTimeRow" + rangeEditor.index
            key: qsTrId("safety_param_name_turn_on_time")
            value: screen.selectedSwitchOnTime[rangeEditor.index] + " ms"
            editor: SliderEditor {
                id: switchOnTimeEditor
                suffix: " ms"
                slider.from: 20
                slider.to: 500
                slider.stepSize: 10
            }
            load: function() { switchOnTimeEditor.slider.value = screen.selectedSwitchOnTime[rangeEditor.index] }
            editorValue: function() { return switchOnTimeEditor.slider.value }
            store: function(value) { screen.setSelected("SwitchOnTime", rangeEditor.index, value) }
        }
        EditRow {
            objectName: "switchOnStabilityRow" + rangeEditor.index
            key: qsTrId("safety_param_name_turn_on_stability")
            value: screen.selectedSwitchOnStability[rangeEditor.index] + " %"
            editor: SliderEditor {
                id: switchOnStabilityEditor
                suffix: " %"
                slider.from: 1
                slider.to: 100
                slider.stepSize: 1
            }
            load: function() { switchOnStabilityEditor.slider.value = screen.selectedSwitchOnStability[rangeEditor.index] }
            editorValue: function() { return switchOnStabilityEditor.slider.value }
            store: function(value) { screen.setSelected("SwitchOnStability", rangeEditor.index, value) }
        }
    }

    CustomScrollView {
        id: scrollView
        objectName: "expertSetupScrollView"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        contentWidth: availableWidth
        contentHeight: form.height

        Connections {
            target: scrollView.contentItem
            ignoreUnknownSignals: true
            function onContentYChanged() { screen.updateFloatingTabBar() }
        }

        Column {
            id: form
            width: scrollView.availableWidth
            spacing: AppStyle.standardMargin / 2

            TextPrimary {
                objectName: "expertReadFailedText"
                width: parent.width
                visible: screen.readFailed
                wrapMode: Text.WordWrap
                color: AppStyle.colorBad
                text: qsTrId("label_expert_setup_read_failed")
            }
            SeparatorText {
                width: parent.width
                text: qsTrId("label_range_independet_settings")
            }
            EditRow {
                objectName: "kivoTimeRow"
                enabled: screen.enableKivoTime
                key: qsTrId("safety_param_name_kivo_time")
                value: qsTrId("label_n_hours", Math.floor(screen.selectedKivoTime / 3600))
                editor: CustomTumbler {
                    id: hoursTumbler
                    objectName: "kivoTimeTumbler"
                    height: 150
                    wrap: false
                    model: {
                        const entries = []
                        for (let hours = 0; hours <= 22; ++hours)
                            entries.push(qsTrId("label_n_hours", hours))
                        return entries
                    }
                }
                load: function() { hoursTumbler.setCurrentIndex(Math.min(22, Math.floor(screen.selectedKivoTime / 3600))) }
                editorValue: function() { return hoursTumbler.currentIndex * 3600 }
                store: function(value) { screen.selectedKivoTime = value }
            }
            EditRow {
                objectName: "harmonicDetectionRow"
                visible: screen.showHarmonicDetection
                enabled: screen.enableHarmonicDetection
                key: qsTrId("safety_param_name_harmonic_test")
                value: screen.selectedHarmonicDetectionEnabled ? qsTrId("label_enabled") : qsTrId("label_disabled")
                editor: Item {
                    height: harmonicBox.implicitHeight

                    CustomCheckBox {
                        id: harmonicBox
                        objectName: "harmonicDetectionBox"
                        anchors.right: parent.right
                        text: qsTrId("label_enabled")
                    }
                }
                load: function() { harmonicBox.checked = screen.selectedHarmonicDetectionEnabled }
                editorValue: function() { return harmonicBox.checked }
                store: function(value) { screen.selectedHarmonicDetectionEnabled = value }
            }
            SeparatorText {
                width: parent.width
                text: qsTrId("label_per_range_settings")
            }
            RangeTabView {
                id: rangeView
                objectName: "expertRangeView"
                width: parent.width
                height: implicitHeight
                contentA: RangeEditor { index: 0 }
                contentB: RangeEditor { index: 1 }
                contentC: RangeEditor { index: 2 }
                contentD: RangeEditor { index: 3 }
            }
        }
    }

    // Keeps the range tabs reachable while the per-range rows are scrolled.
    RangeTabBar {
        id: floatingTabBar
        objectName: "floatingRangeTabBar"
        x: AppStyle.standardMargin
        y: AppStyle.standardMargin
        width: scrollView.availableWidth
        visible: false
        numberOfRanges: rangeView.numberOfRanges
        currentRange: rangeView.currentRange
        currentIndex: rangeView.currentIndex
        onCurrentIndexChanged: {
            if (rangeView.currentIndex !== currentIndex)
                rangeView.currentIndex = currentIndex
        }
    }

    CustomDialog {
        id: resetDialog

        readonly property bool anyChecked: resetRangeIndependentBox.checked
            || [resetRangeABox, resetRangeBBox, resetRangeCBox, resetRangeDBox].some(function(box) { return box.shown && box.checked })

        function selectAll() {
            resetRangeIndependentBox.checked = true
            for (const box of [resetRangeABox, resetRangeBBox, resetRangeCBox, resetRangeDBox])
                box.checked = box.shown
        }

        function selectNone() {
            for (const box of [resetRangeIndependentBox, resetRangeABox, resetRangeBBox, resetRangeCBox, resetRangeDBox])
                box.checked = false
        }

        objectName: "resetDefaultsDialog"
        dialogTitle: qsTrId("dialog_title_reset_default_settings")
        acceptButtonText: qsTrId("toolbutton_reset")
        acceptButtonIcon: "qrc:/img/reset.svg"
        acceptButtonEnabled: anyChecked
        rejectButtonText: qsTrId("button_cancel")
        rejectButtonIcon: "qrc:/img/close.svg"
        rejectButtonVisible: true
        heightPercent: 60
        titleTools: ObjectModel {
            CustomToolButton {
                objectName: "resetSelectAllButton"
                icon.source: "qrc:/img/select_all.svg"
                text: qsTrId("tool_button_select_all")
                onClicked: resetDialog.selectAll()
            }
            CustomToolButton {
                objectName: "resetSelectNoneButton"
                icon.source: "qrc:/img/select_none.svg"
                text: qsTrId("tool_button_select_none")
                onClicked: resetDialog.selectNone()
            }
        }

        onAccepted: screen.resetToDefaults()

        Column {
            width: parent.width
            spacing: AppStyle.standardMargin

            CustomCheckBox {
                id: resetRangeIndependentBox
                objectName: "resetRangeIndependentBox"
                text: qsTrId("label_settings_range_independent")
            }
            CustomCheckBox {
                id: resetRangeABox
                objectName: "resetRangeABox"
                readonly property bool shown: screen.numberOfRanges >= 1
                visible: shown
                text: qsTrId("label_settings_range_a")
            }
            CustomCheckBox {
                id: resetRangeBBox
                objectName: "resetRangeBBox"
                readonly property bool shown: screen.numberOfRanges >= 2
                visible: shown
                text: qsTrId("label_settings_range_b")
            }
            CustomCheckBox {
                id: resetRangeCBox
                objectName: "resetRangeCBox"
                readonly property bool shown: screen.numberOfRanges >= 3
                visible: shown
                text: qsTrId("label_settings_range_c")
            }
            CustomCheckBox {
                id: resetRangeDBox
                objectName: "resetRangeDBox"
                readonly property bool shown: screen.numberOfRanges >= 4
                visible: shown
                text: qsTrId("label_settings_range_d")
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import Handler.Task 1.0
import Handler.AutoSetup 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"
import "qrc:/models"

// The automatic setup ("Auto Learn"): a questionnaire that picks the measurements to take and,
// if wanted, a new FFDT; one start button hands the plan to the page's own handler. Each step
// the handler announces becomes a page on the setup stage's stack, wired back to the handler.
CustomPage {
    id: page

    readonly property bool isTransient: false
    property int activeRange: 0
    property bool canEditFFDT: false
    readonly property alias handler: autoSetupHandler
    required property var stack
    required property var stage
    readonly property alias answers: answers
    readonly property alias ffdtCheck: ffdtCheck
    readonly property alias measurementChoice: measurementChoice
    readonly property alias burnerOnChoice: burnerOnChoice
    readonly property alias burnerReadyChoice: burnerReadyChoice
    readonly property alias burnerOffChoice: burnerOffChoice
    readonly property alias addStoredChoice: addStoredChoice
    readonly property alias newFfdtRow: newFfdtRow
    readonly property alias ffdtSelector: ffdtSelector
    readonly property alias slotDialog: slotDialog
    readonly property alias slotSelection: slotSelection
    // The start buttons in the order of the table; at most one is visible.
    readonly property var startButtons: [startFlameButton, startBacklightButton, startBacklightOnlyButton,
                                         startFlameOnlyButton, startStoredButton]

    signal requestLogin()
    signal error(string error)
    signal finished()

    // The step each page pushed here stands for, to know the step on top of the stack.
    property var pageSteps: []

    function ffdtText(hundredths) {
        return (hundredths / 100) + qsTrId("label_suffix_time_seconds")
    }

    function stepOnTop() {
        const top = stack.currentItem
        for (const entry of pageSteps) {
            if (entry.page === top)
                return entry.step
        }
        return -1
    }

    function pushPage(page_, step) {
        pageSteps = pageSteps.filter(function(entry) { return entry.page !== null && entry.page !== undefined })
                             .concat([{ page: page_, step: step }])
        stack.push(page_)
    }

    // Takes the current page off for good; it is no longer of use to anybody.
    function popPage() {
        const top = stack.currentItem
        stack.pop()
        if (top && top !== page && stack.currentItem !== top) {
            pageSteps = pageSteps.filter(function(entry) { return entry.page !== top })
            top.destroy()
        }
    }

    function createPage(component, properties) {
        const props = Object.assign({ width: stack.width, height: stack.height, title: qsTrId("screen_title_auto_setup") },
                                    properties)
        const created = component.createObject(stage, props)
        created.width = Qt.binding(function() { return stack.width })
        created.height = Qt.binding(function() { return stack.height })
        return created
    }

    function startPage(flame) {
        const buttonText = flame ? qsTrId("button_start_flame_measurement") : qsTrId("button_start_backlight_measurement")
        const created = createPage(startComponent, {
            subTitle: flame ? qsTrId("screen_subtitle_auto_flame_measurement") : qsTrId("screen_subtitle_auto_backlight_measurement"),
            textSoftTitle: flame ? qsTrId("text_start_flame_measurement") : qsTrId("text_start_backlight_measurement"),
            buttonStartText: buttonText,
            whatToEnsureText: flame ? qsTrId("text_ensure_burner_on") : qsTrId("text_ensure_burner_off"),
            whatToConfirmText: flame ? qsTrId("text_confirm_burner_on") : qsTrId("text_confirm_burner_off"),
            showConfirmBox: true,
            whatToDoText: (flame ? qsTrId("info_text_start_flame_measurement") : qsTrId("info_text_start_backlight_measurement")).replace("%1", buttonText),
            helpText: (flame ? qsTrId("help_text_start_flame_measurement") : qsTrId("help_text_start_backlight_measurement")).replace("%1", buttonText)
        })
        const step = flame ? Task.AUTO_WAIT_FLAME_MEASUREMENT : Task.AUTO_WAIT_BACKLIGHT_MEASUREMENT
        created.nextStep.connect(function() { autoSetupHandler.nextStep(step) })
        return created
    }

    function runningPage(flame) {
        const created = createPage(runningComponent, {
            subTitle: flame ? qsTrId("screen_subtitle_auto_measuring_flame") : qsTrId("screen_subtitle_auto_measuring_backlight"),
            textSoftTitle: flame ? qsTrId("text_measuring_flame") : qsTrId("text_measuring_backlight"),
            wizardText: flame ? qsTrId("info_text_measuring_flame") : qsTrId("info_text_measuring_backlight")
        })
        created.measurementETA = Qt.binding(function() { return autoSetupHandler.measurementETA })
        const step = flame ? Task.AUTO_FLAME_MEASUREMENT : Task.AUTO_BACKLIGHT_MEASUREMENT
        created.nextStep.connect(function() {
            if (flame)
                autoSetupHandler.setCustomNameFlame(created.customRecordingName)
            else
                autoSetupHandler.setCustomNameBacklight(created.customRecordingName)
            autoSetupHandler.nextStep(step)
        })
        created.cancelMeasurement.connect(function() { autoSetupHandler.cancelStep(step) })
        created.startMeasurement()
        return created
    }

    function selectionPage(flame) {
        const created = createPage(selectionComponent, {
            subTitle: flame ? qsTrId("screen_subtitle_auto_select_flame_measurement") : qsTrId("screen_subtitle_auto_select_backlight_measurement"),
            showFlameData: flame,
            showBacklightData: !flame,
            measurementListModel: autoSetupHandler.autoLearnDataListModel
        })
        const step = flame ? Task.AUTO_SELECT_FLAME_MEASUREMENT : Task.AUTO_SELECT_BACKLIGHT_MEASUREMENT
        created.nextStep.connect(function() {
            if (flame)
                autoSetupHandler.selectStoredFlameMeasurement(created.selectedMeasurementUUID)
            else
                autoSetupHandler.selectStoredBacklightMeasurement(created.selectedMeasurementUUID)
            autoSetupHandler.nextStep(step)
        })
        return created
    }

    function resultPage(task) {
        const h = autoSetupHandler
        const created = createPage(resultComponent, {
            filterModel: h.filterListModel,
            hasSuggestion: task.hasSuggestion(),
            showFilter: task.hasFilterUV() || task.hasFilterIR(),
            showUIWeight: task.hasUIWeight(),
            currentFilterUV: task.currentFilterUV(),
            currentFilterIR: task.currentFilterIR(),
            currentUIWeight: task.currentUIWeight(),
            currentThreshold: task.currentThreshold(),
            currentBlockThreshold: task.currentBlockThreshold(),
            selectedFilterUV: task.suggestedFilterUV(),
            suggestedFilterUV: task.suggestedFilterUV(),
            selectedFilterIR: task.suggestedFilterIR(),
            suggestedFilterIR: task.suggestedFilterIR(),
            selectedUIWeight: task.suggestedUIWeight(),
            suggestedUIWeight: task.suggestedUIWeight(),
            suggestedThreshold: h.suggestedIntensityThreshold,
            suggestedBlockThreshold: h.suggestedBlockThreshold,
            selectedThreshold: h.suggestedIntensityThreshold,
            selectedBlockThreshold: h.suggestedBlockThreshold
        })
        created.suggestedThreshold = Qt.binding(function() { return h.suggestedIntensityThreshold })
        created.suggestedBlockThreshold = Qt.binding(function() { return h.suggestedBlockThreshold })
        created.errorMessage = Qt.binding(function() { return h.errorMessage })
        created.errorExplanation = Qt.binding(function() { return h.errorExplanation })
        created.errorCourseOfAction = Qt.binding(function() { return h.errorCourseOfAction })
        created.settingsQuality = Qt.binding(function() { return h.settingsQuality })
        created.minFlame = Qt.binding(function() { return h.minFlame })
        created.maxBacklight = Qt.binding(function() { return h.maxBacklight })
        created.hasMinFlame = Qt.binding(function() { return h.hasFlameMeasurement })
        created.hasMaxBacklight = Qt.binding(function() { return h.hasBacklightMeasurement })
        // The user's choice goes to the handler at once, which rates it anew. A threshold the
        // handler refuses (it says why) leaves the page showing the one that stays.
        created.selectedFilterChanged.connect(function() { h.filter = created.selectedFilter })
        created.selectedUIWeightChanged.connect(function() { h.uiWeight = created.selectedUIWeight })
        created.selectedThresholdChanged.connect(function() {
            h.intensityThreshold = created.selectedThreshold
            if (h.intensityThreshold !== created.selectedThreshold)
                created.selectedThreshold = h.intensityThreshold
        })
        created.finished.connect(function() {
            // The weight first: the filter goes to the channel the weight selects.
            h.uiWeight = created.selectedUIWeight
            h.filter = created.selectedFilter
            h.intensityThreshold = created.selectedThreshold
            h.blockThreshold = created.selectedBlockThreshold
            // Nothing is approved that the handler did not take as shown.
            if (h.uiWeight !== created.selectedUIWeight || h.filter !== created.selectedFilter
                    || h.intensityThreshold !== created.selectedThreshold
                    || h.blockThreshold !== created.selectedBlockThreshold)
                return
            h.nextStep(Task.APPROVE_AUTO_RESULT)
        })
        created.canceled.connect(function() { page.finished() })
        return created
    }

    function writePage() {
        const h = autoSetupHandler
        const created = createPage(writeComponent, { showWriteProgress: true, showReadProgress: false })
        created.writeProgress = Qt.binding(function() { return h.transferProgress })
        created.checkSumWritten = Qt.binding(function() { return h.transferCheckSumWritten })
        created.checkSumRead = Qt.binding(function() { return h.transferCheckSumReadBack })
        created.finished.connect(function() { page.finished() })
        created.canceled.connect(function() { h.rejectParameterTransfer() })
        return created
    }

    function dispatch(task) {
        const type = task.type
        // A step announced again (an early announcement after a rating message) is already
        // on top: a second page or a second measurement would be wrong.
        if (type !== Task.RETURN_TO_AUTO_RESULT && type === stepOnTop())
            return
        switch (type) {
        case Task.AUTO_WAIT_FLAME_MEASUREMENT:
            popPage()
            pushPage(startPage(true), type)
            break
        case Task.AUTO_FLAME_MEASUREMENT:
            pushPage(runningPage(true), type)
            break
        case Task.AUTO_WAIT_BACKLIGHT_MEASUREMENT:
            popPage()
            pushPage(startPage(false), type)
            break
        case Task.AUTO_BACKLIGHT_MEASUREMENT:
            pushPage(runningPage(false), type)
            break
        case Task.AUTO_SELECT_FLAME_MEASUREMENT:
            pushPage(selectionPage(true), type)
            break
        case Task.AUTO_SELECT_BACKLIGHT_MEASUREMENT:
            pushPage(selectionPage(false), type)
            break
        case Task.APPROVE_AUTO_RESULT:
            if (stack.currentItem && stack.currentItem.isTransient === true)
                popPage()
            pushPage(resultPage(task), type)
            break
        case Task.RETURN_TO_AUTO_RESULT: {
            stack.goBackward()
            stack.clearHistory()
            const result = stack.currentItem
            if (result && stepOnTop() === Task.APPROVE_AUTO_RESULT) {
                result.currentFilterUV = task.currentFilterUV()
                result.currentFilterIR = task.currentFilterIR()
                result.currentUIWeight = task.currentUIWeight()
                result.currentThreshold = task.currentThreshold()
                result.currentBlockThreshold = task.currentBlockThreshold()
            }
            break
        }
        case Task.FINISH_SETUP:
            pushPage(writePage(), type)
            break
        default:
            break
        }
    }

    function openFfdtEditor() {
        ffdtSelector.fromHundredths(autoSetupHandler.ffdt)
        ffdtEditorState.heldOnOpen = ffdtSelector.hundredths()
        if (canEditFFDT)
            newFfdtRow.openEditor()
        else
            page.requestLogin()
    }

    function openSlotDialog() {
        slotSelection.sourceModel = autoSetupHandler.slotSelectModel()
        slotSelection.selectNone()
        slotDialog.answered = false
        slotDialog.open()
    }

    function closeSlotDialog() {
        slotDialog.answered = true
        slotDialog.close()
    }

    function answerSlot(index) {
        if (slotDialog.answered)
            return
        slotDialog.answered = true
        autoSetupHandler.setStorageSlotIndex(index)
    }

    function scrollToEnd() {
        scrollAnimation.restart()
    }

    objectName: "screenAutomaticSetup"
    title: qsTrId("screen_title_auto_setup")
    subTitle: qsTrId("screen_subtitle_auto_choose_setup")

    onActiveRangeChanged: autoSetupHandler.autoLearnDataListModel.setActiveRange(activeRange)
    onCanEditFFDTChanged: {
        if (canEditFFDT && newFfdtRow.visible && !newFfdtRow.editorIsOpen)
            openFfdtEditor()
    }
    // A question still open when the setup is left is answered "store nowhere", so that the
    // device work does not wait for a page that is gone.
    Component.onDestruction: {
        if (slotDialog.opened || slotDialog.visible)
            answerSlot(-1)
    }

    AutoSetupHandler {
        id: autoSetupHandler

        onNextTask: (task) => page.dispatch(task)
        onWorkerErrorChanged: page.error(autoSetupHandler.workerError)
        onStepCanceled: {
            page.stack.goBackward()
            page.stack.clearHistory()
        }
        onStorageSlotRequested: page.openSlotDialog()
        // However the question ended (an answer, a decline, the end of its step), its dialog
        // asks nothing any more.
        onStorageRequestPendingChanged: {
            if (!autoSetupHandler.storageRequestPending)
                page.closeSlotDialog()
        }
    }

    QtObject {
        id: ffdtEditorState
        property int heldOnOpen: -1
    }

    // The answers and what follows from them, live.
    Item {
        id: answers
        visible: false

        readonly property bool useRecentMeasurement: measurementChoice.leftChecked
        readonly property bool makeNewMeasurement: measurementChoice.rightChecked || !autoSetupHandler.hasStoredMeasurements
        readonly property bool justFlameMeasurement: burnerOnChoice.leftChecked && burnerOffChoice.rightChecked
        readonly property bool justBacklistMeasurement: burnerOnChoice.rightChecked && burnerReadyChoice.rightChecked
        readonly property bool justOneMeasurement: justFlameMeasurement || justBacklistMeasurement
        readonly property bool useAdditionalRecording: justOneMeasurement && addStoredChoice.leftChecked
        readonly property bool lastQuestionIsAnswered: !addStoredQuestion.visible || addStoredChoice.choiceMade
        readonly property bool ffdtAnswered: ffdtCheck.choiceMade
        readonly property bool askBurner: ffdtAnswered && makeNewMeasurement
    }

    Component { id: startComponent; ScreenAutomaticSetupMeasurementStart {} }
    Component { id: runningComponent; ScreenAutomaticSetupMeasurementRunning {} }
    Component { id: selectionComponent; ScreenAutomaticSetupSelectMeasurement {} }
    Component { id: resultComponent; ScreenAutomaticSetupResult { filterModel: null } }
    Component { id: writeComponent; ScreenUnlockAndWrite {} }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        CustomScrollView {
            id: scroll
            objectName: "autoSetupScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            contentHeight: questions.implicitHeight

            NumberAnimation {
                id: scrollAnimation
                target: scroll.contentItem
                property: "contentY"
                to: Math.max(0, questions.implicitHeight - scroll.height)
                duration: 200
            }

            Column {
                id: questions
                width: scroll.availableWidth
                spacing: AppStyle.paragraphDistance

                TextSecondary {
                    objectName: "autoSetupInfoText"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTrId("info_text_automatic_setup")
                }
                Separator {
                    width: parent.width
                }
                TextPrimary {
                    objectName: "autoSetupCurrentFfdt"
                    width: parent.width
                    wrapMode: Text.Wrap
                    textFormat: Text.StyledText
                    text: qsTrId("label_current_ffdt") + ": <b>" + page.ffdtText(autoSetupHandler.currentFFDT) + "</b>"
                }
                TwoButtonChoice {
                    id: ffdtCheck
                    objectName: "autoSetupFfdtCheck"
                    width: parent.width
                    leftText: qsTrId("choice_ffdt_right")
                    rightText: qsTrId("choice_ffdt_wrong")
                    onChoiceMadeChanged: if (choiceMade) page.scrollToEnd()
                }
                KeyValueAction {
                    id: newFfdtRow
                    objectName: "autoSetupNewFfdtRow"
                    width: parent.width
                    visible: ffdtCheck.rightChecked
                    key: qsTrId("label_new_ffdt")
                    value: page.ffdtText(autoSetupHandler.ffdt)
                    toolText: qsTrId("tool_button_edit")
                    toolIcon: "qrc:/img/edit.svg"
                    editor: SelectorFFDT {
                        id: ffdtSelector
                        objectName: "autoSetupFfdtSelector"
                    }
                    onTriggered: page.openFfdtEditor()
                    onEditorAccepted: {
                        // Accepting what was shown changes nothing; an off-grid FFDT stays.
                        const chosen = ffdtSelector.hundredths()
                        if (chosen !== ffdtEditorState.heldOnOpen)
                            autoSetupHandler.ffdt = chosen
                        closeEditor()
                        page.scrollToEnd()
                    }
                    onEditorCanceled: {
                        closeEditor()
                        page.scrollToEnd()
                    }
                }
                TextPrimary {
                    objectName: "autoSetupMeasurementQuestion"
                    width: parent.width
                    wrapMode: Text.Wrap
                    visible: measurementChoice.visible
                    text: qsTrId("question_new_measurement")
                }
                TwoButtonChoice {
                    id: measurementChoice
                    objectName: "autoSetupMeasurementChoice"
                    width: parent.width
                    visible: autoSetupHandler.hasStoredMeasurements
                             && (ffdtCheck.leftChecked || autoSetupHandler.currentFFDT !== autoSetupHandler.ffdt)
                    leftText: qsTrId("choice_use_latest_measurement")
                    rightText: qsTrId("choice_make_new_measurement")
                    onChoiceMadeChanged: if (choiceMade) page.scrollToEnd()
                }
                TextPrimary {
                    objectName: "autoSetupNewMeasurementText"
                    width: parent.width
                    wrapMode: Text.Wrap
                    visible: answers.ffdtAnswered && !autoSetupHandler.hasStoredMeasurements
                    text: qsTrId("text_new_measurement")
                }
                TextPrimary {
                    objectName: "autoSetupBurnerOnQuestion"
                    width: parent.width
                    wrapMode: Text.Wrap
                    visible: answers.askBurner
                    text: qsTrId("question_is_burner_on")
                }
                TwoButtonChoice {
                    id: burnerOnChoice
                    objectName: "autoSetupBurnerOnChoice"
                    width: parent.width
                    visible: answers.askBurner
                    leftText: qsTrId("choice_burner_on")
                    rightText: qsTrId("choice_burner_off")
                    onChoiceMadeChanged: if (choiceMade) page.scrollToEnd()
                }
                TextPrimary {
                    objectName: "autoSetupBurnerReadyQuestion"
                    width: parent.width
                    wrapMode: Text.Wrap
                    visible: burnerReadyChoice.visible
                    text: qsTrId("question_burner_ready")
                }
                TwoButtonChoice {
                    id: burnerReadyChoice
                    objectName: "autoSetupBurnerReadyChoice"
                    width: parent.width
                    visible: answers.askBurner && burnerOnChoice.rightChecked
                    leftText: qsTrId("choice_burner_ready")
                    rightText: qsTrId("choice_burner_not_ready")
                    onChoiceMadeChanged: if (choiceMade) page.scrollToEnd()
                }
                TextPrimary {
                    objectName: "autoSetupBurnerOffQuestion"
                    width: parent.width
                    wrapMode: Text.Wrap
                    visible: burnerOffChoice.visible
                    text: qsTrId("question_burner_turned_off")
                }
                TwoButtonChoice {
                    id: burnerOffChoice
                    objectName: "autoSetupBurnerOffChoice"
                    width: parent.width
                    visible: answers.askBurner && burnerOnChoice.leftChecked
                    leftText: qsTrId("choice_burner_can_be_turned_off")
                    rightText: qsTrId("choice_burner_cannot_be_turned_off")
                    onChoiceMadeChanged: if (choiceMade) page.scrollToEnd()
                }
                TextPrimary {
                    id: addStoredQuestion
                    objectName: "autoSetupAddStoredQuestion"
                    width: parent.width
                    wrapMode: Text.Wrap
                    visible: answers.askBurner && answers.justOneMeasurement
                             && ((burnerOnChoice.rightChecked && autoSetupHandler.hasStoredFlameMeasurement)
                                 || (burnerOnChoice.leftChecked && autoSetupHandler.hasStoredBacklightMeasurement))
                    text: qsTrId("question_replace_measurement_with_recording")
                }
                TwoButtonChoice {
                    id: addStoredChoice
                    objectName: "autoSetupAddStoredChoice"
                    width: parent.width
                    visible: addStoredQuestion.visible
                    leftText: qsTrId("label_yes")
                    rightText: qsTrId("label_no")
                    onChoiceMadeChanged: if (choiceMade) page.scrollToEnd()
                }
            }
        }

        CustomButton {
            id: startFlameButton
            objectName: "startWithFlameButton"
            Layout.fillWidth: true
            implicitHeight: AppStyle.standardButtonHeight
            visible: answers.askBurner && burnerOnChoice.leftChecked && burnerOffChoice.leftChecked
            text: qsTrId("button_start_with_flame_measurement")
            onClicked: autoSetupHandler.startFlameMeasurement()
        }
        CustomButton {
            id: startBacklightButton
            objectName: "startWithBacklightButton"
            Layout.fillWidth: true
            implicitHeight: AppStyle.standardButtonHeight
            visible: answers.askBurner && burnerOnChoice.rightChecked && burnerReadyChoice.leftChecked
            text: qsTrId("button_start_with_backlight_measurement")
            onClicked: autoSetupHandler.startBacklightMeasurement()
        }
        CustomButton {
            id: startBacklightOnlyButton
            objectName: "startBacklightOnlyButton"
            Layout.fillWidth: true
            implicitHeight: AppStyle.standardButtonHeight
            visible: answers.askBurner && answers.justBacklistMeasurement && answers.lastQuestionIsAnswered
            text: qsTrId("button_start_only_backlight_measurement")
            onClicked: autoSetupHandler.startBacklightOnlyMeasurement(answers.useAdditionalRecording)
        }
        CustomButton {
            id: startFlameOnlyButton
            objectName: "startFlameOnlyButton"
            Layout.fillWidth: true
            implicitHeight: AppStyle.standardButtonHeight
            visible: answers.askBurner && answers.justFlameMeasurement && answers.lastQuestionIsAnswered
            text: qsTrId("button_start_only_flame_measurement")
            onClicked: autoSetupHandler.startFlameOnlyMeasurement(answers.useAdditionalRecording)
        }
        CustomButton {
            id: startStoredButton
            objectName: "startWithStoredButton"
            Layout.fillWidth: true
            implicitHeight: AppStyle.standardButtonHeight
            visible: answers.useRecentMeasurement && measurementChoice.visible
            text: qsTrId("button_select_previous_measurement")
            onClicked: autoSetupHandler.startNoMeasurement()
        }
    }

    CustomDialog {
        id: slotDialog
        objectName: "storageSlotDialog"

        property bool answered: true

        dialogTitle: qsTrId("dialog_title_ask_storage_slot")
        acceptButtonText: qsTrId("button_replace_measurement")
        acceptButtonIcon: "qrc:/img/agree.svg"
        acceptButtonEnabled: slotSelection.selected.count > 0
        rejectButtonText: qsTrId("button_do_not_store_measurement")
        rejectButtonIcon: "qrc:/img/close.svg"
        rejectButtonVisible: true
        onAccepted: page.answerSlot(slotSelection.selected.count > 0 ? slotSelection.selected.get(0).model.index : -1)
        onRejected: page.answerSlot(-1)

        ColumnLayout {
            anchors.fill: parent
            spacing: AppStyle.standardMargin

            TextPrimary {
                objectName: "storageSlotText"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: qsTrId("text_select_slot_to_replace")
            }
            AdjustingGridView {
                objectName: "storageSlotGrid"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: slotSelection.model
            }
        }
    }

    MultiSelectModel {
        id: slotSelection
        enableMultiselection: false
        delegate: ListItem {
            id: slotRow
            property var modelData
            selectable: true
            selected: parent ? parent.checked : false
            clickEnabled: false

            AutoLearnMetaData {
                commentFlame: slotRow.modelData.commentFlame
                commentBacklight: slotRow.modelData.commentBacklight
                rangeFlame: slotRow.modelData.rangeFlame
                rangeBacklight: slotRow.modelData.rangeBacklight
                dateFlame: slotRow.modelData.dateFlame.utc
                opTimeFlame: slotRow.modelData.dateFlame.opTime
                dateBacklight: slotRow.modelData.dateBacklight.utc
                opTimeBacklight: slotRow.modelData.dateBacklight.opTime
                hasFlameData: slotRow.modelData.hasFlameData
                hasBacklightData: slotRow.modelData.hasBacklightData
                isDummyEntry: slotRow.modelData.isDummy
            }
        }
    }
}

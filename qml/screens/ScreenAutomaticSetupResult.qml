import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"

// What the evaluation proposes for the active range: channel, filter, intensity threshold and
// block threshold, each as the device has it, as suggested and as the user selects it. The
// rating of the selection decides whether it applies at once, after a question, or not at all.
CustomPage {
    id: page

    property bool hasSuggestion: false
    property bool showFilter: false
    property bool showUIWeight: false
    property int currentFilterUV: 5
    property int selectedFilterUV: 5
    property int suggestedFilterUV: 5
    property int currentFilterIR: 5
    property int selectedFilterIR: 5
    property int suggestedFilterIR: 5
    property int currentUIWeight: 100
    property int selectedUIWeight: 100
    property int suggestedUIWeight: 100
    // The filter of the selected channel. A weight from 50 up evaluates the UV channel, as
    // the setup handler does.
    readonly property int currentFilter: isUV(selectedUIWeight) ? currentFilterUV : currentFilterIR
    readonly property int selectedFilter: isUV(selectedUIWeight) ? selectedFilterUV : selectedFilterIR
    readonly property int suggestedFilter: isUV(selectedUIWeight) ? suggestedFilterUV : suggestedFilterIR
    property real currentThreshold: 0
    property real selectedThreshold: 0
    property real suggestedThreshold: 0
    property real currentBlockThreshold: 0
    property real selectedBlockThreshold: 0
    property real suggestedBlockThreshold: 0
    required property var filterModel
    property real minFlame: 0
    property bool hasMinFlame: true
    property real maxBacklight: 0
    property bool hasMaxBacklight: true
    property int settingsQuality: 2
    property string errorMessage: ""
    property string errorExplanation: ""
    property string errorCourseOfAction: ""
    readonly property bool hasError: errorMessage !== "" && settingsQuality !== 0
    readonly property bool isTransient: false

    readonly property alias uvIrDialog: uvIrDialog
    readonly property alias filterDialog: filterDialog
    readonly property alias thresholdDialog: thresholdDialog
    readonly property alias blockThresholdDialog: blockThresholdDialog
    readonly property alias confirmDialog: confirmDialog
    readonly property alias errorDialog: errorDialog
    readonly property alias helpDialog: helpDialog
    readonly property alias applyButton: applyButton
    readonly property alias cancelButton: cancelButton
    readonly property alias blockSection: blockSection

    signal canceled()
    signal finished()

    function isUV(weight) { return weight >= 50 }
    function channelText(weight) { return isUV(weight) ? "UV" : "IR" }
    function filterName(index) {
        if (!filterModel || index < 0 || index >= filterModel.count())
            return ""
        return filterModel.get(index).displayName || ""
    }
    function wholeNumber(value) { return Math.floor(value).toString() }

    function openDetails() {
        if (hasError) {
            errorDialog.open()
        } else {
            thresholdDialog.editable = false
            thresholdDialog.thresholdValue = selectedThreshold
            thresholdDialog.open()
        }
    }
    function editChannel() {
        uvIrDialog.uvIsSelected = isUV(selectedUIWeight)
        uvIrDialog.open()
    }
    function editFilter() {
        filterDialog.showUV = isUV(selectedUIWeight)
        filterDialog.preSelectedFilter = selectedFilter
        filterDialog.userSelectedFilter = selectedFilter
        filterDialog.open()
    }
    function editThreshold() {
        thresholdDialog.editable = true
        thresholdDialog.thresholdValue = selectedThreshold
        thresholdDialog.open()
    }
    function editBlockThreshold() {
        blockThresholdDialog.blockThreshold = selectedBlockThreshold
        blockThresholdDialog.open()
    }
    function apply() {
        if (settingsQuality === 0)
            finished()
        else if (settingsQuality === 1)
            confirmDialog.open()
    }

    objectName: "screenAutomaticSetupResult"
    title: qsTrId("screen_title_auto_setup")
    subTitle: qsTrId("screen_subtitle_auto_result")

    // A new suggestion (another channel or filter) replaces the user's threshold; the values
    // the page is created with are no change.
    property bool completed: false
    Component.onCompleted: completed = true
    onSuggestedThresholdChanged: {
        if (completed)
            selectedThreshold = suggestedThreshold
    }

    CustomScrollView {
        id: scroll
        objectName: "autoResultScroll"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        contentWidth: availableWidth
        contentHeight: content.implicitHeight

        Column {
            id: content
            width: scroll.availableWidth
            spacing: AppStyle.paragraphDistance

            TextPrimary {
                objectName: "autoResultFinishedText"
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTrId("info_text_automatic_setup_finished")
            }

            QualityInfo {
                id: qualityInfo
                objectName: "autoResultQuality"
                width: parent.width
                titleText: ""
                infoText: ""
                qualityRating: page.settingsQuality
                textGood: qsTrId("info_text_settings_quality_good")
                textNeutral: page.errorMessage
                textBad: page.errorMessage
                helpButtonVisible: true
                onHelpButtonClicked: helpDialog.open()
                Component.onCompleted: toolBar.buttonModel.insert(0, detailsButton)
            }

            ResultSection {
                objectName: "autoResultChannelSection"
                visible: page.showUIWeight
                sectionTitle: qsTrId("text_ui_channel")
                currentText: page.channelText(page.currentUIWeight)
                suggestedText: page.channelText(page.suggestedUIWeight)
                selectedText: page.channelText(page.selectedUIWeight)
                editName: "autoResultEditChannel"
                onEdit: page.editChannel()
            }
            ResultSection {
                objectName: "autoResultFilterSection"
                visible: page.showFilter
                sectionTitle: qsTrId("text_filter")
                currentText: page.filterName(page.currentFilter)
                suggestedText: page.filterName(page.suggestedFilter)
                selectedText: page.filterName(page.selectedFilter)
                editName: "autoResultEditFilter"
                onEdit: page.editFilter()
            }
            ResultSection {
                objectName: "autoResultThresholdSection"
                sectionTitle: qsTrId("safety_param_name_threshold")
                currentText: page.wholeNumber(page.currentThreshold)
                suggestedText: page.wholeNumber(page.suggestedThreshold)
                selectedText: page.wholeNumber(page.selectedThreshold)
                editName: "autoResultEditThreshold"
                onEdit: page.editThreshold()
            }
            SectionSeparator {
                id: blockSection
                objectName: "autoResultBlockSeparator"
                width: parent.width
                text: qsTrId("safety_param_name_block_threshold")
                checked: false
            }
            ResultSection {
                objectName: "autoResultBlockSection"
                visible: blockSection.checked
                sectionTitle: ""
                currentText: page.wholeNumber(page.currentBlockThreshold) + "%"
                suggestedText: page.wholeNumber(page.suggestedBlockThreshold) + "%"
                selectedText: page.wholeNumber(page.selectedBlockThreshold) + "%"
                editName: "autoResultEditBlockThreshold"
                onEdit: page.editBlockThreshold()
            }
        }
    }

    footer: Item {
        width: page.width
        height: AppStyle.standardButtonHeight

        CustomButton {
            id: applyButton
            objectName: "autoResultApplyButton"
            anchors.fill: parent
            visible: page.settingsQuality !== 2
            icon.source: "qrc:/img/finish.svg"
            text: qsTrId("button_apply_settings")
            onClicked: page.apply()
        }
        CustomButton {
            id: cancelButton
            objectName: "autoResultCancelButton"
            anchors.fill: parent
            visible: page.settingsQuality === 2
            text: qsTrId("button_cancel")
            onClicked: page.canceled()
        }
    }

    CustomToolButton {
        id: detailsButton
        objectName: "autoResultDetailsButton"
        icon.source: "qrc:/img/view.svg"
        text: qsTrId("button_details")
        onClicked: page.openDetails()
    }

    // Three rows of one setting (current, suggested, selected in bold) and its edit button.
    component ResultSection: Column {
        id: section

        property string sectionTitle
        property string currentText
        property string suggestedText
        property string selectedText
        property string editName
        signal edit()

        width: parent ? parent.width : 0
        spacing: AppStyle.standardMargin

        SeparatorText {
            width: parent.width
            visible: section.sectionTitle !== ""
            text: section.sectionTitle
        }
        RowLayout {
            width: parent.width
            spacing: AppStyle.standardMargin

            Column {
                Layout.fillWidth: true
                spacing: AppStyle.standardMargin

                TextValueRow {
                    objectName: section.objectName + "Current"
                    width: parent.width
                    label: qsTrId("label_current_value")
                    value: section.currentText
                }
                TextValueRow {
                    objectName: section.objectName + "Suggested"
                    width: parent.width
                    label: qsTrId("label_suggested_value")
                    value: section.suggestedText
                }
                TextValueRow {
                    objectName: section.objectName + "Selected"
                    width: parent.width
                    label: qsTrId("label_selected_value")
                    value: section.selectedText
                    bold: true
                }
            }
            CustomToolButton {
                objectName: section.editName
                icon.source: "qrc:/img/edit.svg"
                text: qsTrId("tool_button_edit")
                onClicked: section.edit()
            }
        }
    }

    DialogHelp {
        id: helpDialog
        objectName: "autoResultHelpDialog"

        TextPrimary {
            width: parent.width
            wrapMode: Text.Wrap
            text: qsTrId("help_text_automatic_setup_result")
        }
    }

    DialogErrorMessage {
        id: errorDialog
        objectName: "autoResultErrorDialog"
        qualityRating: page.settingsQuality
        message: page.errorMessage
        explanation: page.errorExplanation
        courseOfAction: page.errorCourseOfAction
    }

    DialogEditUvIr {
        id: uvIrDialog
        objectName: "autoResultUvIrDialog"
        filterModel: page.filterModel
        onAccepted: page.selectedUIWeight = uvIsSelected ? 100 : 0
    }

    DialogEditFilter {
        id: filterDialog
        objectName: "autoResultFilterDialog"
        filterModel: page.filterModel
        onAccepted: {
            if (page.isUV(page.selectedUIWeight))
                page.selectedFilterUV = userSelectedFilter
            else
                page.selectedFilterIR = userSelectedFilter
        }
    }

    DialogSetAvgFlameOffThreshold {
        id: thresholdDialog
        objectName: "autoResultThresholdDialog"
        showGuides: true
        minFlame: page.minFlame
        hasMinFlame: page.hasMinFlame
        maxBacklight: page.maxBacklight
        hasMaxBacklight: page.hasMaxBacklight
        suggestedThreshold: page.suggestedThreshold
        hasSuggestedThreshold: page.hasSuggestion
        settingsQuality: page.settingsQuality
        settingsMessage: page.errorMessage
        // The device takes whole intensity units; a fraction is dropped, never rounded up.
        onThresholdValueChanged: {
            if (editable)
                page.selectedThreshold = Math.floor(thresholdValue)
        }
    }

    DialogSetBlockThreshold {
        id: blockThresholdDialog
        objectName: "autoResultBlockThresholdDialog"
        onAccepted: page.selectedBlockThreshold = blockThreshold
    }

    DialogApplyDiscard {
        id: confirmDialog
        objectName: "autoResultConfirmDialog"
        dialogTitle: qsTrId("dialog_title_confirm_settings")
        onAccepted: page.finished()

        Column {
            width: parent.width
            spacing: AppStyle.paragraphDistance

            TextPrimary {
                objectName: "autoResultConfirmText"
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTrId("text_non_optimal_settings")
            }
            QualityInfo {
                width: parent.width
                titleText: ""
                infoText: ""
                qualityRating: page.settingsQuality
                textGood: page.errorMessage
                textNeutral: page.errorMessage
                textBad: page.errorMessage
                helpButtonVisible: false
            }
            TextSecondary {
                width: parent.width
                wrapMode: Text.Wrap
                visible: text !== ""
                text: page.errorExplanation
            }
        }
    }
}

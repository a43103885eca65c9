import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQml.Models
import QtCore
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Where settings come from or go to: the device's current settings exported into the local
// history (optionally with a PDF report), or a stored parameter set imported from it. The
// export dialog chooses the name and the groups; the hub does the work.
CustomPage {
    id: page

    objectName: "screenSelectSettingsSource"
    title: qsTrId("screen_title_settings_source")

    property bool canDoSetup: false
    property int numberOfRanges: 0
    property bool showDevelopmentParams: false
    readonly property bool showUserMenu: true
    readonly property alias exportDialog: exportDialog
    readonly property alias reportFileDialog: reportFileDialog

    // reportFileName is a file URL, or empty without a report.
    signal openLogin(var postLoginOperation)
    signal exportToHistory(string comment, var selectedGroups, var reportFileName)
    signal importFromHistory()

    function openExportDialog() { exportDialog.open() }

    function runImport() { page.importFromHistory() }

    CustomScrollView {
        id: scrollView
        objectName: "settingsSourceScrollView"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        contentWidth: availableWidth
        contentHeight: rows.height

        Column {
            id: rows
            width: scrollView.availableWidth
            spacing: AppStyle.standardMargin

            LockableListItem {
                objectName: "settingsExportRow"
                width: parent.width
                isVisible: function() { return true }
                isEnabled: function() { return true }
                icon: "setup_export"
                title: qsTrId("button_setup_export_settings")
                disabledMessage: ""
                action: function() { page.openExportDialog() }
                lockedAction: function() {}
            }

            LockableListItem {
                objectName: "settingsImportRow"
                width: parent.width
                isVisible: function() { return true }
                isEnabled: function() { return page.canDoSetup }
                icon: "setup_import"
                title: qsTrId("button_setup_import_settings")
                disabledMessage: qsTrId("label_restricted_access_technician_safety_expert")
                action: function() { page.runImport() }
                lockedAction: function() { page.openLogin(function() { page.runImport() }) }
            }
        }
    }

    CustomDialog {
        id: exportDialog

        // The groups as the hub stores them; "safetyCommon" is never exported from here.
        readonly property var groupBoxes: [
            { key: "safetyRangeIndependent", box: rangeIndependentBox },
            { key: "safetyRangeA", box: rangeABox },
            { key: "safetyRangeB", box: rangeBBox },
            { key: "safetyRangeC", box: rangeCBox },
            { key: "safetyRangeD", box: rangeDBox },
            { key: "safetyFilter", box: safetyFilterBox },
            { key: "safetyGainControl", box: gainControlBox },
            { key: "busSettings", box: busSettingsBox },
            { key: "currentOutputSettings", box: outputSettingsBox },
            { key: "measurements", box: measurementsBox }
        ]
        readonly property bool anyGroupChecked: rangeIndependentBox.checked || rangeABox.checked || rangeBBox.checked
            || rangeCBox.checked || rangeDBox.checked || safetyFilterBox.checked || gainControlBox.checked
            || busSettingsBox.checked || outputSettingsBox.checked || measurementsBox.checked
        readonly property alias customName: nameField.text

        function selectAll() {
            for (const group of groupBoxes)
                group.box.checked = group.box.shown
        }

        function selectNone() {
            for (const group of groupBoxes)
                group.box.checked = false
            reportBox.checked = false
        }

        // A report lists everything but the measurements.
        function selectForReport() {
            selectAll()
            measurementsBox.checked = false
        }

        function selectedGroups() {
            const groups = { "safetyCommon": false }
            for (const group of groupBoxes)
                groups[group.key] = group.box.checked
            return groups
        }

        objectName: "exportSettingsDialog"
        dialogTitle: qsTrId("dialog_title_select_settings_to_save")
        acceptButtonText: qsTrId("button_export_safety_settings")
        acceptButtonIcon: "qrc:/img/setup_export.svg"
        acceptButtonEnabled: anyGroupChecked && customName !== ""
        rejectButtonText: qsTrId("button_cancel")
        rejectButtonIcon: "qrc:/img/close.svg"
        rejectButtonVisible: true
        titleTools: ObjectModel {
            CustomToolButton {
                objectName: "exportSelectAllButton"
                icon.source: "qrc:/img/select_all.svg"
                text: qsTrId("tool_button_select_all")
                onClicked: exportDialog.selectAll()
            }
            CustomToolButton {
                objectName: "exportSelectNoneButton"
                icon.source: "qrc:/img/select_none.svg"
                text: qsTrId("tool_button_select_none")
                onClicked: exportDialog.selectNone()
            }
        }

        onAboutToShow: reportBox.checked = true

        onAccepted: {
            const comment = nameField.text
            const groups = selectedGroups()
            if (reportBox.checked)
                reportFileDialog.ask(comment, groups)
            else
                page.exportToHistory(comment, groups, "")
        }

        CustomScrollView {
            id: exportScroll
            objectName: "exportSettingsScrollView"
            anchors.fill: parent
            contentWidth: availableWidth
            contentHeight: exportContent.height

            Column {
                id: exportContent
                width: exportScroll.availableWidth
                spacing: AppStyle.standardMargin

                TextPrimary {
                    objectName: "exportCommentLabel"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: qsTrId("label_parameter_set_comment")
                }
                CustomTextField {
                    id: nameField
                    objectName: "exportNameField"
                    width: parent.width
                    placeholderText: qsTrId("placeholder_custom_name")
                }
                CustomCheckBox {
                    id: rangeIndependentBox
                    objectName: "exportRangeIndependentBox"
                    readonly property bool shown: true
                    visible: shown
                    text: qsTrId("label_settings_range_independent")
                }
                CustomCheckBox {
                    id: rangeABox
                    objectName: "exportRangeABox"
                    readonly property bool shown: page.numberOfRanges >= 1
                    visible: shown
                    text: qsTrId("label_settings_range_a")
                }
                CustomCheckBox {
                    id: rangeBBox
                    objectName: "exportRangeBBox"
                    readonly property bool shown: page.numberOfRanges >= 2
                    visible: shown
                    text: qsTrId("label_settings_range_b")
                }
                CustomCheckBox {
                    id: rangeCBox
                    objectName: "exportRangeCBox"
                    readonly property bool shown: page.numberOfRanges >= 3
                    visible: shown
                    text: qsTrId("label_settings_range_c")
                }
                CustomCheckBox {
                    id: rangeDBox
                    objectName: "exportRangeDBox"
                    readonly property bool shown: page.numberOfRanges >= 4
                    visible: shown
                    text: qsTrId("label_settings_range_d")
                }
                CustomCheckBox {
                    id: safetyFilterBox
                    objectName: "exportSafetyFilterBox"
                    readonly property bool shown: page.showDevelopmentParams
                    visible: shown
                    text: "Safety Filter Amplitudes"
                }
                CustomCheckBox {
                    id: gainControlBox
                    objectName: "exportGainControlBox"
                    readonly property bool shown: page.showDevelopmentParams
                    visible: shown
                    text: "Safety Gain Control"
                }
                CustomCheckBox {
                    id: busSettingsBox
                    objectName: "exportBusSettingsBox"
                    readonly property bool shown: true
                    visible: shown
                    text: qsTrId("label_bus_settings")
                }
                CustomCheckBox {
                    id: outputSettingsBox
                    objectName: "exportOutputSettingsBox"
                    readonly property bool shown: true
                    visible: shown
                    text: qsTrId("label_current_output_settings")
                }
                CustomCheckBox {
                    id: measurementsBox
                    objectName: "exportMeasurementsBox"
                    readonly property bool shown: true
                    visible: shown
                    text: qsTrId("label_export_measurements")
                }
                Item {
                    width: parent.width
                    height: AppStyle.standardIndentSize
                }
                CustomCheckBox {
                    id: reportBox
                    objectName: "exportReportBox"
                    text: qsTrId("label_generate_report")
                    onCheckedChanged: {
                        if (checked)
                            exportDialog.selectForReport()
                    }
                }
            }
        }
    }

    // Where the report goes; nothing is exported when the user cancels.
    FileDialog {
        id: reportFileDialog

        property string pendingComment: ""
        property var pendingGroups: ({})

        function ask(comment, groups) {
            pendingComment = comment
            pendingGroups = groups
            open()
        }

        objectName: "reportFileDialog"
        fileMode: FileDialog.SaveFile
        nameFilters: ["PDF (*.pdf)"]
        defaultSuffix: "pdf"
        currentFolder: StandardPaths.writableLocation(StandardPaths.DocumentsLocation)

        // The dialog of this platform may hand back a bare path, and not always with the
        // default suffix; the hub takes file URLs only.
        function reportUrlOf(url) {
            let text = url.toString()
            if (!/\.pdf$/i.test(text))
                text += ".pdf"
            if (!text.startsWith("/"))
                return text
            return "file://" + text.split("/").map(function(part) { return encodeURIComponent(decodeURIComponent(part)) }).join("/")
        }

        onAccepted: page.exportToHistory(pendingComment, pendingGroups, reportUrlOf(selectedFile))
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Dialogs
import QtQml.Models
import Kivo.Style
import Kivo.Models
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The device's message log as the device delivers it, grouped by device restarts; a touch on
// an entry explains it. The stage reads the log (Update) and writes the export; this page
// only asks for both and shows the export's outcome the stage hands back.
CustomPage {
    id: page

    property var messageLogModel: null
    // Entries at most this old (device seconds) show their age as well.
    readonly property int relativeAgeLimit: 24 * 60 * 60
    readonly property real currentTime: messageLogModel && messageLogModel.currentTime !== undefined
        ? messageLogModel.currentTime : 0
    readonly property var exportSuffixes: ["pdf", "csv"]

    signal updateMessageLog()
    signal exportMessageLog(var url)

    // The export target for a name chosen with the filter of that index: a name without a
    // suffix gets the filter's, since the stage writes nothing for a file it cannot tell.
    function exportTarget(fileUrl, filterIndex) {
        const text = String(fileUrl)
        const slash = text.lastIndexOf("/")
        const name = text.substring(slash + 1)
        if (name === "" || name.indexOf(".") >= 0)
            return text
        const suffix = exportSuffixes[Math.max(0, Math.min(filterIndex, exportSuffixes.length - 1))]
        return text + "." + suffix
    }

    function exportTo(fileUrl, filterIndex) {
        exportResult.visible = false
        const target = exportTarget(fileUrl, filterIndex)
        exportResult.target = decodeURIComponent(target.replace(/^file:\/\//, ""))
        exportMessageLog(target)
    }

    // The stage's answer to exportMessageLog.
    function showExportResult(success) {
        exportResult.success = success
        exportResult.visible = true
    }

    function isRecent(timeStampRaw) {
        return currentTime - timeStampRaw <= relativeAgeLimit
    }

    function showDetails(entry) {
        details.message = entry.message
        details.messageNumber = entry.number
        details.explanation = entry.explanation || ""
        details.courseOfAction = entry.courseOfAction || ""
        details.opTime = entry.timeStamp || ""
        details.utcTime = entry.utcTime || ""
        details.open()
    }

    objectName: "screenMessageLog"
    title: qsTrId("title_message_log")

    header: Rectangle {
        color: AppStyle.colorPrimary
        implicitHeight: AppStyle.standardButtonHeight

        CustomToolBar {
            objectName: "messageLogToolBar"
            anchors.fill: parent
            buttonModel: ObjectModel {
                CustomToolButton {
                    objectName: "messageLogUpdateButton"
                    icon.source: "qrc:/img/arrow_repeat.svg"
                    text: qsTrId("toolbutton_update")
                    onClicked: {
                        exportResult.visible = false
                        page.updateMessageLog()
                    }
                }
                CustomToolButton {
                    objectName: "messageLogExportButton"
                    icon.source: "qrc:/img/setup_export.svg"
                    text: qsTrId("toolbutton_export")
                    onClicked: exportDialog.open()
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        ConfirmableMessage {
            id: exportResult
            objectName: "messageLogExportResult"

            property bool success: false
            property string target: ""

            Layout.fillWidth: true
            visible: false
            messageColor: success ? AppStyle.colorForeground : AppStyle.colorError
            message: success ? qsTrId("text_message_log_exported").arg(target)
                             : qsTrId("text_message_log_export_failed").arg(target)
        }

        ListView {
            id: list
            objectName: "messageLogList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: AppStyle.standardMargin
            // Rows are made when shown, never ahead in the background: Update empties the
            // model at any moment, and a row still being made for a vanished entry upsets the view.
            cacheBuffer: 0
            model: page.messageLogModel
            ScrollBar.vertical: CustomScrollBar {}

            section.property: "rebootCount"
            section.delegate: SeparatorText {
                required property string section
                objectName: "messageLogSection_" + section
                width: ListView.view.width
                backgroundColor: AppStyle.colorBackground
                text: section === "0" ? qsTrId("short_now") : qsTrId("label_device_reset")
            }

            delegate: ListItem {
                id: row

                required property int index
                required property int type
                required property int level
                required property int number
                required property string message
                required property string timeStamp
                required property real timeStampRaw
                required property string timeStampRelative
                required property string utcTime
                required property string explanation
                required property string courseOfAction

                readonly property bool isError: level === MessageLogListModel.CriticalError
                    || level === MessageLogListModel.SimpleError
                readonly property color levelColor: isError ? AppStyle.colorError
                    : level === MessageLogListModel.Warning ? AppStyle.colorWarning : AppStyle.colorInformation

                objectName: "messageLogRow_" + index
                width: ListView.view.width
                toolbarEnabled: true
                toolbarButtonModel: ObjectModel {
                    CustomToolButton {
                        objectName: "messageLogRowArrow"
                        icon.source: "qrc:/img/arrow_right.svg"
                        onClicked: row.clicked()
                    }
                }
                onClicked: page.showDetails(row)

                RowLayout {
                    spacing: AppStyle.standardMargin

                    TextTertiary {
                        objectName: "messageLogRowNumber"
                        Layout.alignment: Qt.AlignTop
                        text: row.index + 1
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: AppStyle.standardMargin

                            ColoredImage {
                                objectName: "messageLogRowState"
                                Layout.preferredWidth: 16
                                Layout.preferredHeight: 16
                                visible: row.type !== MessageLogListModel.Event
                                source: row.type === MessageLogListModel.StateSet ? "qrc:/img/state_start.svg"
                                      : row.type === MessageLogListModel.StateCleared ? "qrc:/img/state_stop.svg" : ""
                                color: AppStyle.colorForeground
                            }
                            ColoredImage {
                                objectName: "messageLogRowLevel"
                                Layout.preferredWidth: 20
                                Layout.preferredHeight: 20
                                source: row.isError ? "qrc:/img/message_error.svg"
                                      : row.level === MessageLogListModel.Warning ? "qrc:/img/message_warning.svg"
                                      : "qrc:/img/message_information.svg"
                                color: row.levelColor
                            }
                            TextPrimary {
                                objectName: "messageLogRowName"
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                                text: row.message !== "" ? row.message : "Message [" + row.number + "]"
                            }
                            TextSecondary {
                                objectName: "messageLogRowCode"
                                text: "[#" + row.number + "]"
                            }
                        }

                        TimeStamp {
                            objectName: "messageLogRowTime"
                            Layout.fillWidth: true
                            operatingTime: row.timeStamp
                            wallClockTime: row.utcTime
                            relativeTime: page.isRecent(row.timeStampRaw) ? row.timeStampRelative : ""
                        }
                    }
                }
            }
        }
    }

    CustomDialog {
        id: details
        objectName: "messageDetailsDialog"

        property string message: ""
        property int messageNumber: 0
        property string explanation: ""
        property string courseOfAction: ""
        property string opTime: ""
        property string utcTime: ""

        parent: Overlay.overlay
        dialogTitle: qsTrId("dialog_title_message_explanation")

        CustomScrollView {
            id: detailsScroll
            anchors.fill: parent
            contentWidth: availableWidth
            contentHeight: detailsColumn.height

            Column {
                id: detailsColumn
                width: detailsScroll.availableWidth
                spacing: AppStyle.standardMargin

                RowLayout {
                    width: parent.width
                    spacing: AppStyle.standardMargin
                    TextListItemTitle {
                        objectName: "messageDetailsName"
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: details.message !== "" ? details.message : "Message [" + details.messageNumber + "]"
                    }
                    TextSecondary {
                        objectName: "messageDetailsCode"
                        text: "[#" + details.messageNumber + "]"
                    }
                }
                TextValueRow {
                    objectName: "messageDetailsOperatingTime"
                    width: parent.width
                    label: qsTrId("label_operating_time")
                    value: details.opTime
                }
                TextValueRow {
                    objectName: "messageDetailsSystemTime"
                    width: parent.width
                    label: qsTrId("label_system_time")
                    value: details.utcTime !== "" ? details.utcTime : "??:??:??"
                }
                TextPrimary {
                    objectName: "messageDetailsExplanationCaption"
                    text: qsTrId("text_message_explanation")
                    font.bold: true
                }
                TextSecondary {
                    objectName: "messageDetailsExplanation"
                    x: 2 * AppStyle.standardMargin
                    width: parent.width - x
                    wrapMode: Text.Wrap
                    text: details.explanation
                }
                TextPrimary {
                    objectName: "messageDetailsCourseCaption"
                    visible: details.courseOfAction !== ""
                    text: qsTrId("text_message_course_of_action")
                    font.bold: true
                }
                TextSecondary {
                    objectName: "messageDetailsCourseOfAction"
                    x: 2 * AppStyle.standardMargin
                    width: parent.width - x
                    visible: details.courseOfAction !== ""
                    wrapMode: Text.Wrap
                    text: details.courseOfAction
                }
            }
        }
    }

    FileDialog {
        id: exportDialog
        objectName: "messageLogExportDialog"
        fileMode: FileDialog.SaveFile
        nameFilters: ["PDF export (*.pdf)", "CSV export (*.csv)"]
        onAccepted: page.exportTo(selectedFile, selectedNameFilter.index)
    }
}

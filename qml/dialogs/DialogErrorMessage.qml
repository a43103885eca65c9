import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Reports an error: its rating and statement, what it means and, when known, what to do now.
CustomDialog {
    id: dialog

    property int qualityRating: QualityInfo.QualityRating.Good
    property string message: ""
    property string explanation: ""
    property string courseOfAction: ""

    objectName: "dialogErrorMessage"
    dialogTitle: qsTrId("dialog_title_error")

    CustomScrollView {
        id: scrollView
        objectName: "errorMessageScrollView"
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: content.height

        Column {
            id: content
            width: scrollView.availableWidth
            spacing: AppStyle.standardMargin

            QualityInfo {
                objectName: "errorMessageQuality"
                width: parent.width
                helpButtonVisible: false
                titleText: ""
                infoText: ""
                qualityRating: dialog.qualityRating
                textBad: dialog.message
                textNeutral: dialog.message
                textGood: ""
            }

            TextPrimary {
                objectName: "errorMessageExplanationHeading"
                width: parent.width
                wrapMode: Text.Wrap
                text: qsTrId("text_message_explanation")
            }

            TextPrimary {
                objectName: "errorMessageExplanation"
                x: AppStyle.standardIndentSize
                width: parent.width - x
                wrapMode: Text.Wrap
                text: dialog.explanation
            }

            TextPrimary {
                objectName: "errorMessageCourseOfActionHeading"
                width: parent.width
                wrapMode: Text.Wrap
                visible: dialog.courseOfAction !== ""
                text: qsTrId("text_message_course_of_action")
            }

            TextPrimary {
                objectName: "errorMessageCourseOfAction"
                x: AppStyle.standardIndentSize
                width: parent.width - x
                wrapMode: Text.Wrap
                visible: dialog.courseOfAction !== ""
                text: dialog.courseOfAction
            }
        }
    }
}

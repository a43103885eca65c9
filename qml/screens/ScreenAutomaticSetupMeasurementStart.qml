import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"

// Asks the user to bring the burner into the state the next recording needs and to start it.
// With the confirmation box shown, the recording starts only once the user ticked it.
CustomPage {
    id: page

    property string textSoftTitle: ""
    property string whatToEnsureText: ""
    property bool showConfirmBox: false
    property string whatToConfirmText: ""
    property string whatToDoText: ""
    property string buttonStartText: ""
    property string helpText: ""
    readonly property bool isTransient: false
    readonly property alias confirmBox: confirmBox
    readonly property alias startButton: startButton
    readonly property alias helpDialog: helpDialog

    signal nextStep()

    objectName: "screenAutomaticSetupMeasurementStart"
    title: ""

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        CustomScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(content.implicitHeight, parent.height - startRow.height - parent.spacing)
            contentWidth: availableWidth
            contentHeight: content.implicitHeight

            Column {
                id: content
                width: scroll.availableWidth
                spacing: AppStyle.paragraphDistance

                TextPrimary {
                    objectName: "measurementStartSoftTitle"
                    width: parent.width
                    wrapMode: Text.Wrap
                    text: page.textSoftTitle
                }
                TextPrimary {
                    objectName: "measurementStartEnsureText"
                    width: parent.width
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    visible: text !== ""
                    text: page.whatToEnsureText
                }
                CustomCheckBox {
                    id: confirmBox
                    objectName: "measurementStartConfirmBox"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: page.showConfirmBox
                    // A box the user cannot see counts as ticked.
                    checked: !page.showConfirmBox
                    text: page.whatToConfirmText
                }
                TextSecondary {
                    objectName: "measurementStartWhatToDoText"
                    width: parent.width
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    visible: text !== ""
                    text: page.whatToDoText
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        RowLayout {
            id: startRow
            Layout.fillWidth: true
            spacing: AppStyle.standardMargin

            CustomButton {
                id: startButton
                objectName: "measurementStartButton"
                Layout.fillWidth: true
                implicitHeight: AppStyle.standardButtonHeight
                icon.source: "qrc:/img/record.svg"
                text: page.buttonStartText
                enabled: confirmBox.checked
                onClicked: page.nextStep()
            }
            HelpButton {
                objectName: "measurementStartHelpButton"
                Layout.preferredWidth: AppStyle.standardButtonHeight
                Layout.preferredHeight: AppStyle.standardButtonHeight
                onClicked: helpDialog.open()
            }
        }
    }

    DialogHelp {
        id: helpDialog
        objectName: "measurementStartHelpDialog"

        TextPrimary {
            objectName: "measurementStartHelpText"
            width: parent.width
            wrapMode: Text.Wrap
            text: page.helpText
        }
    }
}

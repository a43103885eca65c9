import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQml.Models
import Kivo.Style

// The base of every dialog: modal, never closed by Escape or a press outside, 98 % of the
// window wide and heightPercent of it high, sliding up to stand on the window's bottom edge.
// Its children are its content, between the title line and the button row. The two buttons
// close it and emit accepted() or rejected(); with keepOpenOnAcceptReject they only emit.
Dialog {
    id: dialog

    property string dialogTitle: "no Title"
    property alias titleTools: titleToolBar.buttonModel
    property string acceptButtonText: qsTrId("button_close")
    property url acceptButtonIcon: "qrc:/img/close.svg"
    property bool acceptButtonEnabled: true
    property bool acceptButtonVisible: true
    property string rejectButtonText: ""
    property url rejectButtonIcon: ""
    property bool rejectButtonEnabled: true
    property bool rejectButtonVisible: false
    property real heightPercent: 90
    property bool keepOpenOnAcceptReject: false

    readonly property real windowWidth: parent ? parent.width : 0
    readonly property real windowHeight: parent ? parent.height : 0

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    clip: true

    width: windowWidth / 100 * 98
    height: windowHeight / 100 * heightPercent
    x: (windowWidth - width) / 2
    y: windowHeight - height

    enter: Transition {
        NumberAnimation { property: "y"; from: dialog.windowHeight; to: dialog.windowHeight - dialog.height }
    }
    exit: Transition {
        NumberAnimation { property: "y"; from: dialog.windowHeight - dialog.height; to: dialog.windowHeight }
    }

    Overlay.modal: Rectangle {
        objectName: "dialogDim"
        color: AppStyle.colorPopupDim
    }

    header: Rectangle {
        color: AppStyle.colorPrimary
        implicitHeight: titleRow.implicitHeight

        RowLayout {
            id: titleRow
            anchors.fill: parent
            spacing: 0

            TextPageTitle {
                objectName: "dialogTitle"
                Layout.fillWidth: true
                text: dialog.dialogTitle
            }

            CustomToolBar {
                id: titleToolBar
                objectName: "dialogTitleTools"
                Layout.fillHeight: true
            }
        }
    }

    background: Rectangle {
        color: AppStyle.colorBackgroundAlt
    }

    footer: Rectangle {
        color: AppStyle.colorBackgroundAlt
        implicitHeight: AppStyle.standardButtonHeight

        RowLayout {
            anchors.fill: parent
            spacing: 0

            CustomButton {
                objectName: "dialogRejectButton"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: parent.width / 2
                display: AbstractButton.TextBesideIcon
                text: dialog.rejectButtonText
                icon.source: dialog.rejectButtonIcon
                enabled: dialog.rejectButtonEnabled
                visible: dialog.rejectButtonVisible
                onClicked: {
                    if (dialog.keepOpenOnAcceptReject)
                        dialog.rejected()
                    else
                        dialog.reject()
                }
            }

            CustomButton {
                objectName: "dialogAcceptButton"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: parent.width / 2
                display: AbstractButton.TextBesideIcon
                text: dialog.acceptButtonText
                icon.source: dialog.acceptButtonIcon
                enabled: dialog.acceptButtonEnabled
                visible: dialog.acceptButtonVisible
                onClicked: {
                    if (dialog.keepOpenOnAcceptReject)
                        dialog.accepted()
                    else
                        dialog.accept()
                }
            }
        }
    }
}

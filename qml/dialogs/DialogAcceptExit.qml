import QtQuick
import QtQuick.Controls
import "qrc:/simple_controls"

// A text to accept or to leave by Exit, in a scroll view that always shows its vertical bar.
CustomDialog {
    id: dialog

    property string dialogText: ""

    objectName: "dialogAcceptExit"
    dialogTitle: "<no Title set>"
    acceptButtonText: qsTrId("button_text_accept")
    acceptButtonIcon: "qrc:/img/agree.svg"
    rejectButtonText: qsTrId("button_text_exit")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: true

    CustomScrollView {
        id: scrollView
        objectName: "acceptExitScrollView"
        anchors.fill: parent
        clip: true
        contentWidth: availableWidth
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
        ScrollBar.vertical.policy: ScrollBar.AlwaysOn

        TextPrimary {
            objectName: "acceptExitText"
            width: scrollView.availableWidth
            wrapMode: Text.Wrap
            text: dialog.dialogText
        }
    }
}

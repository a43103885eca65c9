import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// The progress of one connection attempt. The owner binds the attempt's state and answers the
// buttons: while connecting, Cancel only emits rejected (the dialog stays open, titled
// "Canceling..." once the owner set isCanceling) until the owner closes it at the end of the
// attempt; once the attempt has ended, Close closes it.
CustomDialog {
    id: dialog

    property string customDeviceName: ""
    property bool isConnecting: true
    property bool isConnected: false
    property bool isCanceling: false
    property bool isLocked: false
    property alias loginMessage: loginMessageText.text

    objectName: "dialogConnectDevice"
    dialogTitle: isCanceling ? qsTrId("dialog_title_canceling")
                 : isConnecting ? qsTrId("dialog_title_connecting")
                 : isConnected ? qsTrId("dialog_title_connected")
                 : qsTrId("dialog_title_not_connected")
    acceptButtonText: qsTrId("button_apply")
    acceptButtonIcon: "qrc:/img/agree.svg"
    acceptButtonVisible: false
    acceptButtonEnabled: false
    rejectButtonText: isConnecting ? qsTrId("button_cancel") : qsTrId("button_close")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: true
    rejectButtonEnabled: !isConnected && !isCanceling
    keepOpenOnAcceptReject: isConnecting

    onAboutToShow: isCanceling = false

    ColumnLayout {
        anchors.fill: parent
        spacing: AppStyle.standardMargin

        CustomBusyIndicator {
            objectName: "connectBusyIndicator"
            Layout.alignment: Qt.AlignHCenter
            alwaysVisible: true
            running: dialog.isConnecting
            showSuccess: !dialog.isConnecting
            isSuccessFull: dialog.isConnected
            failureImage: dialog.isLocked ? "qrc:/img/lock.svg" : "qrc:/img/close.svg"
        }

        TextPrimary {
            id: loginMessageText
            objectName: "loginMessageText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 10
        }

        Separator {
            objectName: "connectSeparator"
            Layout.fillWidth: true
            backgroundColor: AppStyle.colorBackgroundAlt
        }

        Item {
            Layout.fillHeight: true
            Layout.minimumHeight: 10
        }

        TextPrimary {
            objectName: "connectDeviceNameText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTrId("label_device_name") + " " + dialog.customDeviceName
        }
    }
}

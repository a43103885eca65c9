import QtQuick
import QtQuick.Controls
import Kivo.Style

// The one activity indicator of the interface: a turning disc of six dots while work runs,
// an optional ten-dot progress box and message box, and a result view (success or failure
// symbol) when the work has ended. A result without a message shows for 1000 ms; one with a
// message stays until resultMessage is emptied, which its user does on closeConfirmed (a
// click on the disc).
BusyIndicator {
    id: control

    property int size: 100
    property bool showMessage: false
    property string message: ""
    property string resultMessage: ""
    property bool alwaysVisible: false
    readonly property bool confirmClose: resultMessage !== ""
    property bool showProgress: false
    property int progress: 0
    property bool showSuccess: false
    property bool isSuccessFull: false
    property string successImage: "qrc:/img/done_mini.svg"
    property string failureImage: "qrc:/img/close.svg"
    property color successColor: AppStyle.colorGood
    property color failureColor: AppStyle.colorBad

    readonly property int progressClamped: Math.min(100, Math.max(0, progress))
    readonly property int progressStep: Math.floor(progressClamped / 10)
    readonly property bool keepOpen: successTimer.keepOpen

    signal closeConfirmed()

    Behavior on progress {
        NumberAnimation { duration: 500 }
    }

    visible: running || successTimer.keepOpen || confirmClose || alwaysVisible
    topPadding: 0

    // Holds a result without a message on screen for a moment after the work ended.
    onShowSuccessChanged: {
        if (showSuccess && !confirmClose && !alwaysVisible) {
            successTimer.keepOpen = true
            successTimer.restart()
        }
    }

    Timer {
        id: successTimer
        objectName: "busySuccessTimer"

        property bool keepOpen: false

        interval: 1000
        repeat: false
        onTriggered: keepOpen = false
    }

    // The result disc lies behind the spinner disc; the spinner fades out when the work ends
    // and uncovers it.
    background: Item {
        implicitWidth: control.size
        implicitHeight: control.size

        Rectangle {
            objectName: "busyResultDisc"
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            width: control.size
            height: control.size
            radius: width / 2
            color: AppStyle.colorBackground
            border.width: 2
            border.color: !control.showSuccess ? AppStyle.colorPrimary
                : control.isSuccessFull ? control.successColor : control.failureColor

            ColoredImage {
                objectName: "busyResultSymbol"
                anchors.centerIn: parent
                width: 0.64 * control.size
                height: width
                fillMode: Image.PreserveAspectFit
                color: control.isSuccessFull ? control.successColor : control.failureColor
                source: !control.showSuccess ? "" : control.isSuccessFull ? control.successImage : control.failureImage
                opacity: control.showSuccess ? 1.0 : 0.0

                Behavior on opacity {
                    OpacityAnimator { duration: 250 }
                }
            }
        }
    }

    contentItem: Column {
        spacing: 0

        Rectangle {
            id: spinnerDisc
            objectName: "busySpinnerDisc"
            anchors.horizontalCenter: parent.horizontalCenter
            width: control.size
            height: control.size
            radius: width / 2
            color: AppStyle.colorBackground
            border.width: 2
            border.color: AppStyle.colorPrimary
            opacity: control.running ? 1.0 : 0.0

            Behavior on opacity {
                OpacityAnimator { duration: 250 }
            }

            Item {
                id: spinner
                objectName: "busySpinner"
                anchors.centerIn: parent
                width: 0.64 * control.size
                height: width

                RotationAnimator on rotation {
                    from: 0
                    to: 360
                    duration: 2500
                    loops: Animation.Infinite
                    running: control.visible && control.running
                }

                Repeater {
                    model: 6

                    Rectangle {
                        required property int index
                        readonly property real lift: Math.min(spinner.width, spinner.height) / 2 - width / 2

                        x: (spinner.width - width) / 2
                        y: (spinner.height - height) / 2 - lift
                        width: control.size / 10
                        height: width
                        radius: width / 2
                        color: AppStyle.colorForeground
                        transform: Rotation {
                            origin.x: width / 2
                            origin.y: height / 2 + lift
                            angle: index / 6 * 360
                        }
                    }
                }
            }

            // Confirms a result that carries a message; also while the disc is faded out.
            MouseArea {
                objectName: "busyConfirmArea"
                anchors.fill: parent
                onClicked: {
                    if (control.confirmClose)
                        control.closeConfirmed()
                }
            }
        }

        Rectangle {
            objectName: "busyProgressBox"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 110
            height: 20
            visible: control.showProgress
            color: AppStyle.colorBackground
            border.width: 2
            border.color: AppStyle.colorPrimary
            radius: AppStyle.standardRadius

            Row {
                x: 5
                anchors.verticalCenter: parent.verticalCenter
                spacing: 0

                Repeater {
                    objectName: "busyProgressDots"
                    model: control.progressStep

                    Rectangle {
                        width: 10
                        height: 10
                        radius: 5
                        color: AppStyle.colorForeground
                    }
                }

                // The tenth in progress: a dot growing from 0 to 9 px.
                Item {
                    objectName: "busyProgressPartialCell"
                    width: 10
                    height: 10
                    visible: control.progress <= 100

                    Rectangle {
                        objectName: "busyProgressPartialDot"
                        anchors.centerIn: parent
                        width: control.progressClamped % 10
                        height: width
                        radius: width / 2
                        color: AppStyle.colorForeground
                    }
                }
            }
        }

        Rectangle {
            objectName: "busyMessageBox"
            anchors.horizontalCenter: parent.horizontalCenter
            width: messageText.implicitWidth + 2 * AppStyle.standardRadius
            height: messageText.implicitHeight + 2 * AppStyle.standardRadius
            visible: control.showMessage || (control.showSuccess && control.resultMessage !== "")
            radius: AppStyle.standardRadius
            color: AppStyle.colorBackground
            border.width: 2
            border.color: AppStyle.colorPrimary

            TextSecondary {
                id: messageText
                objectName: "busyMessageText"
                anchors.centerIn: parent
                verticalAlignment: Text.AlignVCenter
                text: control.showSuccess ? control.resultMessage : control.message
            }
        }
    }
}

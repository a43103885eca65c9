import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: a message to acknowledge, a folded and an unfolded section, an open and a locked
// area tile, time lines (complete, without wall-clock time, too narrow for the relative time),
// auto-learn rows (both sets, an unknown range, the placeholder) and firmware versions
// (an update, the same version).
CustomPage {
    width: 500
    height: 800

    Column {
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8

        ConfirmableMessage {
            width: parent.width
            message: "The password has been changed."
            messageColor: AppStyle.colorForeground
        }

        ExtendableInfo {
            width: parent.width
            content: TextPrimary { verticalAlignment: Text.AlignVCenter; text: "Device health" }
            extendedContent: TextSecondary { text: "No health warnings." }
        }
        ExtendableInfo {
            width: parent.width
            showExtension: true
            content: TextPrimary { verticalAlignment: Text.AlignVCenter; text: "Messages" }
            extendedContent: TextSecondary { wrapMode: Text.Wrap; text: "Flame signal below the threshold in range B." }
        }

        Row {
            width: parent.width
            spacing: 8
            ButtonInfoArea {
                width: (parent.width - parent.spacing) / 2
                icon: "qrc:/img/agree.svg"
                title: "Firmware"
            }
            ButtonInfoArea {
                width: (parent.width - parent.spacing) / 2
                icon: "qrc:/img/agree.svg"
                title: "Service"
                isEnabled: false
                disabledMessage: "Needs the service role"
            }
        }

        TimeStamp {
            width: parent.width
            operatingTime: "3d 4h 5m"
            wallClockTime: "2024-03-05 10:00"
            relativeTime: "5 minutes ago"
        }
        TimeStamp {
            width: parent.width
            operatingTime: "4h 5m"
        }
        TimeStamp {
            width: 300
            operatingTime: "3d 4h 5m"
            wallClockTime: "2024-03-05 10:00"
            relativeTime: "5 minutes ago"
        }

        AutoLearnMetaData {
            width: parent.width
            height: 44
            commentFlame: "Burner 1"
            rangeFlame: 2
            dateFlame: "2024-03-05 10:00"
            hasFlameData: true
            commentBacklight: ""
            rangeBacklight: 2
            opTimeBacklight: "3d 4h 5m"
            hasBacklightData: true
        }
        AutoLearnMetaData {
            width: parent.width
            height: 22
            commentFlame: "Unknown range"
            rangeFlame: 7
            dateFlame: "2024-03-05 10:00"
            opTimeFlame: "3d 4h 5m"
            hasFlameData: true
        }
        AutoLearnMetaData {
            width: parent.width
            height: 22
            commentFlame: "No measurement"
            hasFlameData: true
            isDummyEntry: true
        }

        Row {
            width: parent.width
            spacing: 8
            FirmwareUpdateDetails {
                width: (parent.width - parent.spacing) / 2
                height: childrenRect.height
                title: "Communication firmware:"
                fileName: "update_2024.zip"
                versionFrom: "01.02Z0003"
                versionTo: "01.03Z0000"
            }
            FirmwareUpdateDetails {
                width: (parent.width - parent.spacing) / 2
                height: childrenRect.height
                title: "Safety firmware:"
                fileName: ""
                versionFrom: "02.00"
                versionTo: "02.00"
            }
        }
    }
}

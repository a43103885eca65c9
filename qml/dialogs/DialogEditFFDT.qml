import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The flame failure detection time in seconds on the FFDT tumbler, with the reminder that it
// must meet the local standards. The word "FFDT" is a link: ffdtLinkActivated() lets the owner
// explain it.
DialogApplyDiscard {
    id: dialog

    property alias ffdt: selector.selectedFFDT

    signal ffdtLinkActivated()

    objectName: "dialogEditFFDT"
    dialogTitle: qsTrId("dialog_title_edit_ffdt")

    CustomScrollView {
        id: scroll
        objectName: "ffdtScroll"
        anchors.fill: parent
        contentWidth: availableWidth
        contentHeight: content.implicitHeight

        Column {
            id: content
            width: scroll.availableWidth
            spacing: AppStyle.standardMargin

            TextPrimary {
                objectName: "ffdtSetupText"
                text: qsTrId("text_ffdt_setup")
            }

            TextSecondary {
                id: notice
                objectName: "ffdtNotice"
                width: parent.width
                wrapMode: Text.WordWrap
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.RichText
                // The link keeps the text's colour, visited or not.
                text: "<style> a{color:" + defaultColor + ";} a:visited{color:" + defaultColor + "}</style>"
                      + qsTrId("text_configure_ffdt")
                onLinkActivated: dialog.ffdtLinkActivated()
            }

            Separator {
                width: parent.width
                backgroundColor: AppStyle.colorBackgroundAlt
            }

            SelectorFFDT {
                id: selector
                objectName: "ffdtSelector"
                width: parent.width
                height: 3 * AppStyle.standardButtonHeight
                selectedFFDT: 1.0
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: title rows as the stages set them up, the last one with its drawer pulled open
// over a dimmed page.
CustomPage {
    id: page

    width: 500
    height: 800

    function prepareScreenshot() {
        openRow.openDrawer()
    }
    // The drawer has slid into its open place.
    function screenshotReady() {
        const drawer = findDrawer(openRow)
        return drawer !== null && drawer.isOpen && drawer.y === openRow.drawerTravel
    }
    function findDrawer(row) {
        for (let i = 0; i < row.children.length; ++i)
            if (row.children[i].objectName === "drawer")
                return row.children[i]
        return null
    }

    Column {
        anchors.fill: parent
        spacing: 12

        TitleRow {}

        TitleRow {
            titleText: "Connect"
            menuButtonVisible: true
            forwardButtonVisible: true
        }

        TitleRow {
            titleText: "Main menu"
            menuButtonVisible: true
            menuButtonChecked: true
        }

        TitleRow {
            titleText: "Parameters"
            subTitleText: "Range A"
            backButtonVisible: true
            backButtonIconSource: "qrc:/img/door.svg"
            backButtonText: "Disconnect"
            forwardButtonVisible: true
            forwardButtonIconSource: "qrc:/img/switch_user.svg"
            forwardButtonText: "Switch user"
            devInfoAreaVisible: true
            devInfoAreaContent: TextPrimary {
                text: "S/N: 20240117"
                horizontalAlignment: Text.AlignHCenter
            }
            drawerVisible: true
        }

        // Pulled open: the content reaches from the top of the row down over the page.
        Item {
            width: parent.width
            height: 300
            clip: true

            TextPrimary {
                anchors.bottom: parent.bottom
                anchors.margins: 12
                x: 12
                text: "The page under the drawer"
            }

            TitleRow {
                id: openRow
                titleText: "Setup"
                subTitleText: "Stays visible"
                backButtonVisible: true
                drawerVisible: true
                drawerContent: Column {
                    spacing: AppStyle.standardMargin
                    TextPageTitle { width: parent.width; text: "Flame monitor" }
                    TextPrimary { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: "S/N: 20240117" }
                    TextPrimary { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: "Firmware 2.4.1" }
                    TextPrimary { width: parent.width; horizontalAlignment: Text.AlignHCenter; text: "Technician" }
                }
            }
        }
    }
}

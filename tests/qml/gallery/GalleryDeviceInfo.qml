import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: the hub's title row with its device strip, a strip too narrow for the name, the
// device-state squares, account pictures and token indicators, and the drawer summary pulled
// open over a dimmed page.
CustomPage {
    id: page

    width: 500
    height: 800

    function prepareScreenshot() {
        openRow.openDrawer()
    }
    function screenshotReady() {
        return openRow.drawerOpenness === 1
    }

    Column {
        anchors.fill: parent
        spacing: 12

        TitleRow {
            titleText: "Device status"
            backButtonVisible: true
            backButtonIconSource: "qrc:/img/door.svg"
            backButtonText: "Disconnect"
            forwardButtonVisible: true
            forwardButtonIconSource: "qrc:/img/switch_user.svg"
            forwardButtonText: "Switch user"
            devInfoAreaVisible: true
            devInfoAreaContent: DeviceAndAppInfoRow {
                devInfoName: "Boiler house north"
                devInfoSerial: "1509949506"
                devInfoRange: 2
                devInfoUser: 1
            }
            drawerVisible: true
        }

        // Too narrow for the name: it is left out, not cut.
        Rectangle {
            width: 190
            height: narrowStrip.implicitHeight + 2 * AppStyle.standardMargin
            color: AppStyle.colorPrimary
            DeviceAndAppInfoRow {
                id: narrowStrip
                anchors.fill: parent
                anchors.margins: AppStyle.standardMargin
                devInfoName: "Boiler house north"
                devInfoSerial: "1509949506"
                devInfoRange: 7
                devInfoUser: 4
            }
        }

        Row {
            spacing: 12
            DeviceStateIndicator { isFlameOn: true; hasError: true; hasWarning: true; hasInformation: true }
            DeviceStateIndicator { hasWarning: true; infoSize: 30; backgroundColor: AppStyle.colorPrimary }
            AccountIcon { width: 30; height: 30 }
            AccountIcon { width: 30; height: 30; isUserAccount: false; systemAccount: 0 }
            AccountIcon { width: 30; height: 30; isUserAccount: false; systemAccount: 1 }
            AccountIcon { width: 30; height: 30; isUserAccount: false; systemAccount: 2 }
            AccountIcon { width: 30; height: 30; isUserAccount: false; systemAccount: 3 }
            TokenPresenceIndicator { width: 60; isPresent: true }
            TokenPresenceIndicator { width: 60 }
        }

        Item {
            width: parent.width
            height: 420
            clip: true

            TextPrimary {
                anchors.bottom: parent.bottom
                anchors.margins: 12
                x: 12
                text: "The page under the drawer"
            }

            TitleRow {
                id: openRow
                titleText: "Device status"
                backButtonVisible: true
                devInfoAreaVisible: true
                devInfoAreaContent: DeviceAndAppInfoRow {
                    devInfoName: "Boiler house north"
                    devInfoSerial: "1509949506"
                    devInfoRange: 0
                    devInfoUser: 3
                }
                drawerVisible: true
                drawerContent: DeviceAndAppInfo {
                    devName: "Boiler house north"
                    safetyTag: "1509949506"
                    activeRange: 2
                    connectionState: "Connected"
                    userRoles: 4 | 32 | 64 | 512
                }
            }
        }
    }
}

import QtQuick
import QtTest
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "../support"

// Account pictures and the device-state squares.
Item {
    id: root

    width: 600
    height: 400

    Component { id: accountIcon; AccountIcon { width: 40; height: 40 } }
    Component { id: stateIndicator; DeviceStateIndicator {} }

    KivoTestCase {
        name: "DeviceIndicators"

        function cleanup() {
            resetLookAndLanguage()
        }

        function test_accountIcon_data() {
            return [
                { tag: "user", isUser: true, account: 0, icon: "qrc:/img/user.svg" },
                { tag: "user ignores the system number", isUser: true, account: 2, icon: "qrc:/img/user.svg" },
                { tag: "system -1", isUser: false, account: -1, icon: "qrc:/img/user.svg" },
                { tag: "system 0", isUser: false, account: 0, icon: "qrc:/img/system_account_manufacturer.svg" },
                { tag: "system 1", isUser: false, account: 1, icon: "qrc:/img/system_account_service.svg" },
                { tag: "system 2", isUser: false, account: 2, icon: "qrc:/img/system_account_recovery.svg" },
                { tag: "system 3", isUser: false, account: 3, icon: "qrc:/img/anonymous_account.svg" },
                { tag: "system 6", isUser: false, account: 6, icon: "qrc:/img/anonymous_account.svg" },
                { tag: "system 7", isUser: false, account: 7, icon: "qrc:/img/user.svg" },
                { tag: "system 7, dark", isUser: false, account: 7, icon: "qrc:/img/user.svg", dark: true },
            ]
        }

        function test_accountIcon(data) {
            AppStyle.darkModeEnabled = data.dark === true
            const icon = createTemporaryObject(accountIcon, root, { isUserAccount: data.isUser, systemAccount: data.account })
            compare(icon.userIcon(data.isUser, data.account), data.icon)
            const image = findChild(icon, "accountIconImage")
            compare(String(image.source), data.icon)
            compareColor(image.color, AppStyle.colorForeground, "tint")
            compare(image.width, 40)
        }

        // Follows its properties after creation too.
        function test_accountIconRebinds() {
            const icon = createTemporaryObject(accountIcon, root)
            const image = findChild(icon, "accountIconImage")
            compare(String(image.source), "qrc:/img/user.svg")
            icon.isUserAccount = false
            compare(String(image.source), "qrc:/img/system_account_manufacturer.svg")
            icon.systemAccount = 4
            compare(String(image.source), "qrc:/img/anonymous_account.svg")
        }

        function test_deviceState_data() {
            const size = 20
            return [
                { tag: "nothing", flame: false, flags: {}, shown: [] },
                { tag: "flame off", flame: true, flags: {}, shown: ["deviceStateFlame"], flameImage: "qrc:/img/flame_off.svg" },
                { tag: "flame on", flame: true, flags: { isFlameOn: true }, shown: ["deviceStateFlame"], flameImage: "qrc:/img/flame_on.svg" },
                { tag: "flame hidden, on", flame: false, flags: { isFlameOn: true }, shown: [] },
                { tag: "error", flame: false, flags: { hasError: true }, shown: ["deviceStateError"] },
                { tag: "warning", flame: false, flags: { hasWarning: true }, shown: ["deviceStateWarning"] },
                { tag: "information", flame: false, flags: { hasInformation: true }, shown: ["deviceStateInformation"] },
                { tag: "all", flame: true, flags: { isFlameOn: true, hasError: true, hasWarning: true, hasInformation: true },
                  shown: ["deviceStateFlame", "deviceStateError", "deviceStateWarning", "deviceStateInformation"], flameImage: "qrc:/img/flame_on.svg" },
                { tag: "warning and information, size 30", flame: false, flags: { hasWarning: true, hasInformation: true, infoSize: 30 },
                  shown: ["deviceStateWarning", "deviceStateInformation"], size: 30 },
            ]
        }

        function test_deviceState(data) {
            const properties = Object.assign({ showFlameStatus: data.flame }, data.flags)
            const indicator = createTemporaryObject(stateIndicator, root, properties)
            const size = data.size || 20
            const all = ["deviceStateFlame", "deviceStateError", "deviceStateWarning", "deviceStateInformation"]
            tryCompare(indicator, "width", data.shown.length * size)
            let x = 0
            for (const name of all) {
                const square = findChild(indicator, name)
                const shown = data.shown.indexOf(name) >= 0
                compare(square.visible, shown, name)
                if (!shown)
                    continue
                // Shown squares follow each other in the fixed order, each infoSize square.
                compare(square.x, x, name + " x")
                compare(square.width, size)
                compare(square.height, size)
                x += size
            }
            if (data.flameImage) {
                const flame = findChild(indicator, "deviceStateFlame").image
                compare(String(flame.source), data.flameImage)
                verify(!flame.overlayEnabled, "flame artwork keeps its colours")
            }
        }

        function test_deviceStateTints_data() {
            return [
                { tag: "error", name: "deviceStateError", image: "qrc:/img/message_error.svg", colour: "colorError" },
                { tag: "warning", name: "deviceStateWarning", image: "qrc:/img/message_warning.svg", colour: "colorWarning" },
                { tag: "information", name: "deviceStateInformation", image: "qrc:/img/message_information.svg", colour: "colorInformation" },
            ]
        }

        function test_deviceStateTints(data) {
            const indicator = createTemporaryObject(stateIndicator, root, {
                hasError: true, hasWarning: true, hasInformation: true, backgroundColor: "#123456" })
            const square = findChild(indicator, data.name)
            compare(String(square.image.source), data.image)
            compareColor(square.image.color, AppStyle[data.colour], data.tag)
            verify(square.image.overlayEnabled)
            compareColor(square.color, "#123456", "square fill")
            // The picture leaves a left margin inside its square.
            compare(square.image.x, AppStyle.standardMargin)
            compare(square.image.width, indicator.infoSize - AppStyle.standardMargin)
        }
    }
}

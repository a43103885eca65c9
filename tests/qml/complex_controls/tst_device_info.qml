import QtQuick
import QtTest
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import Kivo.Models
import "../support"

// Account pictures, the device-state squares, the token indicator, and the device strip and
// drawer summary of the title rows.
Item {
    id: root

    width: 600
    height: 400

    Component { id: accountIcon; AccountIcon { width: 40; height: 40 } }
    Component { id: stateIndicator; DeviceStateIndicator {} }
    Component { id: tokenIndicator; TokenPresenceIndicator { width: 200 } }
    Component { id: infoRow; DeviceAndAppInfoRow { width: 400 } }
    Component { id: infoSummary; DeviceAndAppInfo { width: 400 } }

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
            function test_tokenPresence() {
            const indicator = createTemporaryObject(tokenIndicator, root)
            const image = findChild(indicator, "tokenPresenceImage")
            compare(indicator.height, AppStyle.standardButtonHeight)
            compare(String(image.source), "qrc:/img/security_token.svg")
            compare(image.width, AppStyle.standardButtonHeight)
            compareNear(image.x, (200 - AppStyle.standardButtonHeight) / 2, 1, "centred")
            compareColor(image.color, AppStyle.colorBad, "absent")
            indicator.isPresent = true
            compareColor(image.color, AppStyle.colorGood, "present")
        }

        // A picture outside the icon tables would be a missing resource ("undefined.svg").
        function test_stripIcons_data() {
            return [
                { tag: "range -1", range: -1, user: 0, rangeIcon: "", userIcon: "qrc:/img/user.svg" },
                { tag: "range A", range: 0, user: 0, rangeIcon: "qrc:/img/range_a.svg", userIcon: "qrc:/img/user.svg" },
                { tag: "range B", range: 1, user: 1, rangeIcon: "qrc:/img/range_b.svg", userIcon: "qrc:/img/user_technician.svg" },
                { tag: "range C", range: 2, user: 2, rangeIcon: "qrc:/img/range_c.svg", userIcon: "qrc:/img/user_safety_expert.svg" },
                { tag: "range D", range: 3, user: 3, rangeIcon: "qrc:/img/range_d.svg", userIcon: "qrc:/img/user_security_admin.svg" },
                { tag: "range 4", range: 4, user: 4, rangeIcon: "", userIcon: "qrc:/img/certificate.svg" },
                { tag: "range 7", range: 7, user: 0, rangeIcon: "", userIcon: "qrc:/img/user.svg" },
                { tag: "user -1", range: 0, user: -1, rangeIcon: "qrc:/img/range_a.svg", userIcon: "" },
                { tag: "user 5", range: 0, user: 5, rangeIcon: "qrc:/img/range_a.svg", userIcon: "" },
            ]
        }

        function test_stripIcons(data) {
            failOnWarning(/./)
            const strip = createTemporaryObject(infoRow, root, { devInfoRange: data.range, devInfoUser: data.user })
            const icons = [
                { item: findChild(strip, "deviceInfoRangeIcon"), source: data.rangeIcon },
                { item: findChild(strip, "deviceInfoUserIcon"), source: data.userIcon },
            ]
            const lineHeight = findChild(strip, "deviceInfoSafetyTag").height
            verify(lineHeight > 0)
            for (const icon of icons) {
                compare(String(icon.item.source), icon.source)
                compare(icon.item.visible, icon.source !== "")
                if (icon.source === "")
                    continue
                compare(icon.item.width, lineHeight)
                compare(icon.item.height, lineHeight)
                compareColor(icon.item.color, AppStyle.colorForeground, "tint")
            }
            // A range that comes back into the table shows its picture again.
            strip.devInfoRange = 2
            compare(String(findChild(strip, "deviceInfoRangeIcon").source), "qrc:/img/range_c.svg")
            verify(findChild(strip, "deviceInfoRangeIcon").visible)
        }

        function test_stripSafetyTagGetsOneHash_data() {
            return [
                { tag: "default", serial: undefined, text: "##1234" },
                { tag: "plain", serial: "A-17", text: "#A-17" },
                { tag: "empty", serial: "", text: "#" },
            ]
        }

        function test_stripSafetyTagGetsOneHash(data) {
            const strip = createTemporaryObject(infoRow, root)
            if (data.serial !== undefined)
                strip.devInfoSerial = data.serial
            compare(findChild(strip, "deviceInfoSafetyTag").text, data.text)
            compare(findChild(strip, "deviceInfoName").text, "ORVAN_12345")
        }

        // The name shows whole or not at all: narrower than its text it disappears, and it
        // comes back as soon as it fits.
        function test_stripNameWidthSweep() {
            const strip = createTemporaryObject(infoRow, root, { devInfoName: "Boiler house north, burner 2" })
            const name = findChild(strip, "deviceInfoName")
            const space = findChild(strip, "deviceInfoNameSpace")
            tryVerify(function() { return space.width > name.implicitWidth })
            verify(name.visible)
            const others = strip.width - space.width
            const fitting = others + name.implicitWidth
            let sawHidden = false
            let sawShownAgain = false
            const widths = []
            for (let w = 400; w >= others; w -= 7)
                widths.push(w)
            for (let w = others; w <= 400; w += 7)
                widths.push(w)
            for (const w of widths) {
                strip.width = w
                tryCompare(space, "width", Math.max(0, w - others))
                const fits = space.width >= name.implicitWidth
                compare(name.visible, fits, "width " + w)
                if (fits)
                    compare(name.width, name.implicitWidth, "not cut at width " + w)
                if (!fits)
                    sawHidden = true
                else if (sawHidden)
                    sawShownAgain = true
            }
            verify(sawHidden && sawShownAgain)
            // Exactly at the name's width it is shown, one pixel less it is not.
            strip.width = Math.ceil(fitting)
            tryVerify(function() { return space.width >= name.implicitWidth })
            verify(name.visible)
            strip.width = Math.ceil(fitting) - 1
            tryVerify(function() { return space.width < name.implicitWidth })
            verify(!name.visible)
        }

        function test_summary_data() {
            return [
                { tag: "no roles", roles: 0, range: 0, en: "", rangeEn: "Range A", rangeDe: "Bereich A" },
                { tag: "one role", roles: 4, range: 3, en: "Technician", rangeEn: "Range D", rangeDe: "Bereich D" },
                { tag: "several, lowest bit first", roles: 64 | 4 | 1, range: 2,
                  en: "Control System<br>Technician<br>Safety Expert", rangeEn: "Range C", rangeDe: "Bereich C" },
                { tag: "interface roles", roles: 512 | 32 | 128, range: 1,
                  en: "Security Admin<br>Modbus<br>USB", rangeEn: "Range B", rangeDe: "Bereich B" },
                { tag: "range 7", roles: 2, range: 7, en: "Operator", rangeEn: "Range ?", rangeDe: "Bereich ?" },
                { tag: "range -1", roles: 2, range: -1, en: "Operator", rangeEn: "Range ?", rangeDe: "Bereich ?" },
            ]
        }

        function test_summary(data) {
            failOnWarning(/./)
            const summary = createTemporaryObject(infoSummary, root, {
                devName: "Boiler 2", safetyTag: "SF-0042", activeRange: data.range, userRoles: data.roles,
                connectionState: "Connected", communicationError: "none", errorCounter: 3 })
            compare(findChild(summary, "deviceNameValue").text, "Boiler 2")
            compare(findChild(summary, "safetyTagValue").text, "#SF-0042")
            compare(findChild(summary, "activeRangeValue").text, data.rangeEn)
            compare(findChild(summary, "currentUserValue").text, data.en)
            compare(findChild(summary, "connectionStateValue").text, "Connected")
            compare(findChild(summary, "deviceNameLabel").text, "Device name:")
            compare(findChild(summary, "currentUserLabel").text, "Current user:")
            // One line per role.
            const lines = data.en === "" ? 0 : data.en.split("<br>").length
            if (lines > 1)
                verify(findChild(summary, "currentUserValue").lineCount >= lines)
            verify(summary.implicitHeight > 0)

            Translator.loadTranslation("de_DE")
            compare(findChild(summary, "activeRangeValue").text, data.rangeDe)
            compare(findChild(summary, "currentUserLabel").text, "Aktueller Benutzer:")
            compare(findChild(summary, "currentUserValue").text, germanRoleNames(data.roles))
        }

        // The German names as the program's own role model gives them.
        Component { id: roleModel; UserRoleListModel {} }
        function germanRoleNames(roles) {
            const model = createTemporaryObject(roleModel, root)
            return model.roleNames(roles).join("<br>")
        }

        // The roles follow the mask and the labels follow the language.
        function test_summaryFollowsItsProperties() {
            const summary = createTemporaryObject(infoSummary, root)
            const roles = findChild(summary, "currentUserValue")
            compare(roles.text, "")
            compare(findChild(summary, "safetyTagValue").text, "#")
            summary.userRoles = 8
            compare(roles.text, "Manufacturer")
            summary.userRoles = 8 | 1
            compare(roles.text, "Control System<br>Manufacturer")
            summary.activeRange = 1
            compare(findChild(summary, "activeRangeValue").text, "Range B")
        }
    }
}

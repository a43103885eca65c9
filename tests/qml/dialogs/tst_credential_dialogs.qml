import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/dialogs"
import "../support"

// The credential dialogs on their own: when Login, Unlock and Create are offered, what each
// answers, the token polling of the login dialog, the PIN keys, and the keyboard.
Item {
    id: root

    width: 600
    height: 800

    Component { id: userLogin; DialogUserLogin {} }
    Component { id: nonSecureLogin; DialogUserLoginNonSecure {} }
    Component { id: pinUnlock; DialogPinUnlock {} }
    Component { id: recoveryLogin; DialogRecoveryLogin {} }
    Component { id: adminSetup; DialogAdminSetup {} }

    // An owner as the stages are one: counts the reports and answers the token and password
    // checks from what the test put in `token` and by a small password rule (10 characters,
    // both equal: flags 2 and 1).
    Component {
        id: owner
        QtObject {
            id: o
            property var dialog
            property var token: ({ present: false, service: true, name: "" })
            property int acceptedCount: 0
            property int rejectedCount: 0
            property var events: []
            property var tokenChecks: []
            property int tokenCheckCount: 0
            property int passwordChecks: 0
            property list<QtObject> connections: [
                Connections {
                    target: o.dialog
                    function onAccepted() { ++o.acceptedCount; o.events.push("accepted") }
                    function onRejected() { ++o.rejectedCount; o.events.push("rejected") }
                    ignoreUnknownSignals: true
                    function onRequestRecoveryLogin() { o.events.push("recovery") }
                    function onCheckTokenPresence(checkCertificate) {
                        o.tokenChecks.push(checkCertificate)
                        ++o.tokenCheckCount
                        o.dialog.tokenIsPresent = o.token.present
                        if (checkCertificate && o.token.present) {
                            o.dialog.certificatedAccountIsService = o.token.service
                            o.dialog.certificateAccountName = o.token.name
                        }
                    }
                    function onCheckPassword(password, passwordRepeated) {
                        ++o.passwordChecks
                        o.dialog.passwordCheck = (password.length < 10 ? 2 : 0) | (password !== passwordRepeated ? 1 : 0)
                    }
                }
            ]
        }
    }

    KeyTyping { id: typing }

    KivoTestCase {
        id: testCase
        name: "CredentialDialogs"

        function cleanup() {
            resetLookAndLanguage()
        }

        function openDialog(component, properties) {
            const d = createTemporaryObject(component, root, properties || {})
            const o = createTemporaryObject(owner, root, { dialog: d })
            d.open()
            tryCompare(d, "opened", true, 2000)
            return { dialog: d, owner: o,
                     accept: findChild(d.footer, "dialogAcceptButton"),
                     reject: findChild(d.footer, "dialogRejectButton"),
                     title: findChild(d.header, "dialogTitle") }
        }
        function part(d, name) {
            const item = findChild(d.contentItem, name)
            verify(item, "no " + name)
            return item
        }
        function showTab(d, index) {
            part(d, "loginTabBar").setCurrentIndex(index)
        }
        // The timer's first shot comes with the next animation tick: "at once" is well before
        // the 2000 ms of the next one.
        function checkedAtOnce(o, count) {
            tryCompare(o.owner, "tokenCheckCount", count, 500)
        }
        function focusedName() {
            const item = root.Window.window.activeFocusItem
            return item ? item.objectName : "<none>"
        }

        // ---- login dialog ------------------------------------------------------------------

        function test_loginOpensOnTheUserTabWithLoginDisabled() {
            const o = openDialog(userLogin)
            compare(o.title.text, "User Login")
            compare(o.accept.text, "Login")
            compare(o.reject.text, "Cancel")
            verify(o.dialog.loginAsUser)
            compare(part(o.dialog, "loginPages").currentIndex, 1)
            compare(o.dialog.userName, "")
            compare(o.dialog.password, "")
            verify(o.dialog.hasPassword)
            verify(!o.accept.enabled)
            compare(focusedName(), "userNameField")
            // Swiping the pages moves the tab bar as well.
            part(o.dialog, "loginPages").setCurrentIndex(0)
            compare(part(o.dialog, "loginTabBar").currentIndex, 0)
            verify(o.accept.enabled)
        }

        function test_loginEnabling_data() {
            return [
                { tag: "anonymous", tab: 0, token: false, name: "", password: "", enabled: true, account: 1 },
                { tag: "user, password, nothing typed", tab: 1, token: false, name: "", password: "", enabled: false },
                { tag: "user, password, name only", tab: 1, token: false, name: "anna", password: "", enabled: false },
                { tag: "user, password, password only", tab: 1, token: false, name: "", password: "pw", enabled: false },
                { tag: "user, password, both", tab: 1, token: false, name: "anna", password: "pw", enabled: true },
                { tag: "user, token, no name", tab: 1, token: true, name: "", password: "", enabled: false },
                { tag: "user, token, name", tab: 1, token: true, name: "toni", password: "", enabled: true },
                { tag: "system, no token", tab: 2, present: false, enabled: false, account: 3 },
                { tag: "system, service certificate", tab: 2, present: true, service: true, enabled: true, account: 3 },
                { tag: "system, manufacturer certificate", tab: 2, present: true, service: false, enabled: true, account: 2 },
            ]
        }
        function test_loginEnabling(data) {
            const o = openDialog(userLogin)
            o.owner.token = { present: data.present === true, service: data.service !== false, name: "Jörg" }
            if (data.token)
                mouseClick(part(o.dialog, "tokenRadio"))
            showTab(o.dialog, data.tab)
            if (data.tab === 2)
                checkedAtOnce(o, 1)
            if (data.tab === 1) {
                o.dialog.userName = data.name
                if (!data.token)
                    o.dialog.password = data.password
            }
            compare(o.accept.enabled, data.enabled)
            if (data.account !== undefined)
                compare(o.dialog.systemAccount, data.account)
            compare(o.dialog.hasPassword, !data.token)
            if (data.token)
                verify(!part(o.dialog, "passwordField").visible && !part(o.dialog, "passwordField").enabled)
        }

        // The certificate read on the System Account tab counts only while its token stays:
        // it is forgotten when the token goes and when the dialog opens again.
        function test_certificateIsForgottenWithItsToken() {
            const o = openDialog(userLogin)
            o.owner.token = { present: true, service: false, name: "Jörg" }
            showTab(o.dialog, 2)
            checkedAtOnce(o, 1)
            compare(o.dialog.systemAccount, 2)
            compare(part(o.dialog, "certificateAccountLabel").text, "Manufacturer")
            compare(part(o.dialog, "certificateAccountName").text, "Jörg")
            verify(part(o.dialog, "certificateAccountName").visible)

            o.owner.token = { present: false }
            showTab(o.dialog, 0)
            showTab(o.dialog, 2)
            checkedAtOnce(o, 2)
            verify(!o.dialog.tokenIsPresent)
            compare(o.dialog.systemAccount, 3)
            compare(o.dialog.certificateAccountName, "")
            verify(!o.accept.enabled, "Login with a certificate of a token that is gone")
            verify(!part(o.dialog, "certificateAccountName").visible)

            // Seen again, then the dialog closes and opens while the token is out.
            o.owner.token = { present: true, service: false, name: "Jörg" }
            showTab(o.dialog, 0)
            showTab(o.dialog, 2)
            checkedAtOnce(o, 3)
            compare(o.dialog.systemAccount, 2)
            o.dialog.close()
            tryCompare(o.dialog, "visible", false, 2000)
            o.owner.token = { present: false }
            o.dialog.open()
            tryCompare(o.dialog, "opened", true, 2000)
            checkedAtOnce(o, 4)
            compare(o.dialog.systemAccount, 3)
            verify(!o.accept.enabled)
        }

        // A token page asks at once and every 2000 ms, 3 times in 4.1 s; other pages never ask;
        // coming back asks at once, with the certificate on the System Account tab.
        function test_tokenPolling() {
            const o = openDialog(userLogin)
            const poll = findChild(o.dialog, "tokenPoll")
            compare(poll.interval, 2000)
            compare(o.owner.tokenChecks.length, 0)
            verify(!poll.running, "polling on the password factor")
            showTab(o.dialog, 0)
            verify(!poll.running, "polling on the Anonymous tab")
            compare(o.owner.tokenChecks.length, 0)

            showTab(o.dialog, 1)
            const times = []
            const note = function() { times.push(Date.now()) }
            o.dialog.checkTokenPresence.connect(note)
            mouseClick(part(o.dialog, "tokenRadio"))
            checkedAtOnce(o, 1)
            // The checks keep coming, never closer than the 2 s interval checked above; how late
            // each comes is the machine's.
            tryVerify(function() { return times.length === 3 }, 30000)
            verify(times[1] - times[0] >= 1900 && times[2] - times[1] >= 1900, "checks at " + times)
            compare(o.owner.tokenChecks, [false, false, false])
            o.dialog.checkTokenPresence.disconnect(note)

            mouseClick(part(o.dialog, "passwordRadio"))
            verify(!poll.running)
            showTab(o.dialog, 2)
            checkedAtOnce(o, 4)
            compare(o.owner.tokenChecks[3], true)
            o.dialog.close()
            tryCompare(o.dialog, "visible", false, 2000)
            verify(!poll.running, "polling while closed")
        }

        function test_enterInTheLoginFields_data() {
            return [
                { tag: "name, password factor, empty password: to the password", token: false, name: "anna",
                  field: "userNameField", accepted: 0, focus: "passwordField" },
                { tag: "empty name, token factor: nothing", token: true, name: "", field: "userNameField", accepted: 0 },
                { tag: "name, token factor: login", token: true, name: "toni", field: "userNameField", accepted: 1 },
                { tag: "empty name in the password field: nothing", token: false, name: "", password: "pw",
                  field: "passwordField", accepted: 0 },
                { tag: "both in the password field: login", token: false, name: "anna", password: "pw",
                  field: "passwordField", accepted: 1 },
            ]
        }
        function test_enterInTheLoginFields(data) {
            const o = openDialog(userLogin)
            if (data.token)
                mouseClick(part(o.dialog, "tokenRadio"))
            o.dialog.userName = data.name
            if (data.password)
                o.dialog.password = data.password
            part(o.dialog, data.field).forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(o.owner.acceptedCount, data.accepted)
            if (data.focus)
                compare(focusedName(), data.focus)
        }

        // ---- password of a named account ---------------------------------------------------

        function test_nonSecureLogin() {
            const o = openDialog(nonSecureLogin, { userName: "Technician" })
            compare(o.title.text, "Technician Login")
            compare(focusedName(), "passwordField")
            verify(!o.accept.enabled)
            verify(!part(o.dialog, "passwordLostButton").visible)
            keyClick(Qt.Key_Return)
            compare(o.owner.acceptedCount, 0)
            o.dialog.password = "secret"
            verify(o.accept.enabled)
            keyClick(Qt.Key_Return)
            compare(o.owner.acceptedCount, 1)
            // Opening again starts from an empty password.
            o.dialog.open()
            tryCompare(o.dialog, "opened", true, 2000)
            compare(o.dialog.password, "")
        }

        function test_passwordLostAsksForRecoveryThenDeclines() {
            const o = openDialog(nonSecureLogin, { userName: "Admin", canDoRecovery: true })
            const lost = part(o.dialog, "passwordLostButton")
            verify(lost.visible)
            compare(lost.text, "Forgot your password?")
            mouseClick(lost)
            compare(o.owner.events, ["recovery", "rejected"])
            tryCompare(o.dialog, "visible", false, 2000)
        }

        // ---- new passwords: recovery and the first administrator ----------------------------

        // Types into the field as a keyboard does (the editor checks 200 ms after the last key).
        function typeInto(d, name, text) {
            const field = part(d, name)
            field.forceActiveFocus()
            if (text !== "")
                verify(typing.type(field, text))
        }

        // Create and Login need a pair the owner checked without a rule flag, typed or entered
        // with Enter, and a name (admin set-up) or a PUK (recovery); the owner is asked for a
        // check as the dialog opens, so a stale 0 of its binding never counts.
        function test_newPasswordNeedsAPassingCheck_data() {
            const good = "Chief-pw-2024"
            return [
                { tag: "admin: nothing typed", component: adminSetup, name: "", password: "", repeated: "", ok: false },
                { tag: "admin: no name", component: adminSetup, name: "", password: good, repeated: good, ok: false },
                { tag: "admin: too short", component: adminSetup, name: "chief", password: "short1", repeated: "short1", ok: false },
                { tag: "admin: confirmation differs", component: adminSetup, name: "chief", password: good,
                  repeated: good + "x", ok: false },
                { tag: "admin: name and good pair", component: adminSetup, name: "chief", password: good, repeated: good, ok: true },
                { tag: "admin: fixed name", component: adminSetup, properties: { defaultAccountName: "Admin" },
                  password: good, repeated: good, ok: true, account: "Admin" },
                { tag: "recovery: no PUK", component: recoveryLogin, puk: "", password: good, repeated: good, ok: false },
                { tag: "recovery: too short", component: recoveryLogin, puk: "recover", password: "short1",
                  repeated: "short1", ok: false },
                { tag: "recovery: PUK and good pair", component: recoveryLogin, puk: "recover", password: good,
                  repeated: good, ok: true },
            ]
        }
        function test_newPasswordNeedsAPassingCheck(data) {
            const o = openDialog(data.component, data.properties)
            verify(o.owner.passwordChecks >= 1, "no check as the dialog opened")
            verify(!o.accept.enabled)
            if (data.component === adminSetup) {
                compare(o.title.text, "Setup admin account")
                compare(o.accept.text, "Create")
                compare(part(o.dialog, "accountNameBlock").visible, !data.account)
                if (!data.account)
                    typeInto(o.dialog, "accountNameField", data.name)
            } else {
                compare(o.title.text, "Admin password recovery")
                compare(focusedName(), "pukField")
                typeInto(o.dialog, "pukField", data.puk)
                keyClick(Qt.Key_Return)
                if (data.puk !== "")
                    compare(focusedName(), "passwordEntryField")
            }
            typeInto(o.dialog, "passwordEntryField", data.password)
            typeInto(o.dialog, "passwordRepeatedField", data.repeated)
            // Enter at once, before the editor's own check ran.
            keyClick(Qt.Key_Return)
            compare(o.owner.acceptedCount, data.ok ? 1 : 0)
            if (data.ok) {
                if (data.component === adminSetup) {
                    compare(o.dialog.accountName, data.account || data.name)
                    compare(o.dialog.password, data.password)
                } else {
                    compare(o.dialog.recoveryPassword, data.puk)
                    compare(o.dialog.newAdminPassword, data.password)
                }
                return
            }
            if (data.password !== "")
                tryVerify(function() { return o.owner.passwordChecks >= 2 }, 2000)
            verify(!o.accept.enabled, "Create or Login offered for a pair that breaks a rule")
        }

        // ---- PIN ---------------------------------------------------------------------------

        function test_pinKeys_data() {
            return [
                { tag: "digits", keys: [Qt.Key_0, Qt.Key_1, Qt.Key_2, Qt.Key_3], pin: "0123" },
                { tag: "backspace", keys: [Qt.Key_4, Qt.Key_2, Qt.Key_Backspace], pin: "4" },
                { tag: "backspace on nothing", keys: [Qt.Key_Backspace], pin: "" },
                { tag: "at most 8 digits", keys: [Qt.Key_1, Qt.Key_2, Qt.Key_3, Qt.Key_4, Qt.Key_5, Qt.Key_6,
                                                  Qt.Key_7, Qt.Key_8, Qt.Key_9, Qt.Key_0], pin: "12345678" },
                { tag: "others swallowed", keys: [Qt.Key_7, Qt.Key_A, Qt.Key_Space, Qt.Key_Tab, Qt.Key_Minus, Qt.Key_Plus],
                  pin: "7" },
                { tag: "enter", keys: [Qt.Key_5, Qt.Key_Enter], pin: "5", accepted: 1 },
                { tag: "return", keys: [Qt.Key_5, Qt.Key_Return], pin: "5", accepted: 1 },
                { tag: "escape", keys: [Qt.Key_5, Qt.Key_Escape], pin: "5", rejected: 1 },
                { tag: "locked: digits still typed", retries: 0, keys: [Qt.Key_1, Qt.Key_2, Qt.Key_Backspace], pin: "1" },
                { tag: "locked: enter still unlocks", retries: 0, keys: [Qt.Key_4, Qt.Key_Return], pin: "4", accepted: 1 },
                { tag: "locked: escape cancels", retries: 0, keys: [Qt.Key_Escape], pin: "", rejected: 1 },
            ]
        }
        function test_pinKeys(data) {
            const o = openDialog(pinUnlock, { retries: data.retries === undefined ? 3 : data.retries })
            compare(focusedName(), "pinContent")
            for (const key of data.keys)
                keyClick(key)
            compare(o.dialog.pin, data.pin)
            compare(part(o.dialog, "pinMask").text, "*".repeat(data.pin.length))
            compare(o.owner.acceptedCount, data.accepted || 0)
            compare(o.owner.rejectedCount, data.rejected || 0)
            if (!data.accepted && !data.rejected)
                verify(o.dialog.opened)
        }

        function test_pinKeypad() {
            const o = openDialog(pinUnlock)
            for (const key of ["0", "1", "2", "3", "9"])
                mouseClick(part(o.dialog, "pinKey" + key))
            mouseClick(part(o.dialog, "pinKeyBackspace"))
            compare(o.dialog.pin, "0123")
            compare(part(o.dialog, "pinKeyBackspace").width,
                    2 * AppStyle.standardButtonHeight + part(o.dialog, "pinKeypad").columnSpacing)
            mouseClick(o.accept)
            compare(o.owner.acceptedCount, 1)
            compare(o.dialog.pin, "0123")
            // Every opening starts empty.
            o.dialog.open()
            tryCompare(o.dialog, "opened", true, 2000)
            compare(o.dialog.pin, "")
        }

        function test_pinTexts_data() {
            return [
                { tag: "first try", wrong: false, retries: 3, retriesText: "You can try 3 times." },
                { tag: "wrong, 1 left", wrong: true, retries: 1, retriesText: "You can try 1 time." },
                { tag: "locked", wrong: true, retries: 0 },
                { tag: "german", language: "de_DE", wrong: true, retries: 2, retriesText: "Sie haben noch 2 Versuche.",
                  title: "Mit PIN entsperren" },
            ]
        }
        function test_pinTexts(data) {
            if (data.language)
                Translator.loadTranslation(data.language)
            const o = openDialog(pinUnlock, { pinWasWrongLastTime: data.wrong, retries: data.retries })
            compare(o.title.text, data.title || "Unlock with PIN")
            compare(part(o.dialog, "pinWrongText").visible, data.wrong)
            const locked = data.retries === 0
            compare(part(o.dialog, "pinLockedText").visible, locked)
            compare(part(o.dialog, "pinRetriesText").visible, !locked)
            compare(part(o.dialog, "pinKeypad").visible, !locked)
            verify(o.accept.enabled)
            if (data.retriesText)
                compare(part(o.dialog, "pinRetriesText").text, data.retriesText)
            if (!data.language)
                compare(part(o.dialog, "pinWrongText").text, "PIN you entered was wrong. Try again with the correct PIN.")
        }

        // ---- keyboard ----------------------------------------------------------------------

        // Escape closes none of the dialogs but the PIN dialog (which has its own key rule).
        function test_escapeClosesOnlyThePinDialog_data() {
            return [
                { tag: "login", component: userLogin, closes: false },
                { tag: "password", component: nonSecureLogin, closes: false },
                { tag: "recovery", component: recoveryLogin, closes: false },
                { tag: "admin setup", component: adminSetup, closes: false },
                { tag: "pin", component: pinUnlock, closes: true },
            ]
        }
        function test_escapeClosesOnlyThePinDialog(data) {
            const o = openDialog(data.component)
            keyClick(Qt.Key_Escape)
            if (data.closes) {
                tryCompare(o.dialog, "visible", false, 2000)
                compare(o.owner.rejectedCount, 1)
            } else {
                wait(50)
                verify(o.dialog.opened)
                compare(o.owner.rejectedCount, 0)
            }
        }

        // Tab walks the fields and buttons in reading order, from the first field.
        function test_tabWalksInReadingOrder_data() {
            return [
                { tag: "login, user tab", component: userLogin,
                  order: ["userNameField", "passwordRadio", "passwordField", "tokenRadio", "dialogRejectButton",
                          "dialogAcceptButton"], prepare: function(d) { d.userName = "anna"; d.password = "pw" } },
                { tag: "password", component: nonSecureLogin, properties: { canDoRecovery: true },
                  order: ["passwordField", "passwordLostButton", "dialogRejectButton"] },
                { tag: "recovery", component: recoveryLogin,
                  order: ["pukField", "passwordEntryField", "passwordRepeatedField", "dialogRejectButton"] },
                { tag: "admin setup", component: adminSetup,
                  order: ["accountNameField", "passwordEntryField", "passwordRepeatedField", "dialogRejectButton"] },
            ]
        }
        function test_tabWalksInReadingOrder(data) {
            const o = openDialog(data.component, data.properties)
            if (data.prepare)
                data.prepare(o.dialog)
            compare(focusedName(), data.order[0])
            const seen = [focusedName()]
            for (let i = 1; i < data.order.length; ++i) {
                keyClick(Qt.Key_Tab)
                seen.push(focusedName())
            }
            compare(seen, data.order)
        }
    }
}

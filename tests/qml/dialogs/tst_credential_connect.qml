import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Test
import Handler.Task 1.0
import Handler.Connection 1.0
import Handler.DeviceInteraction 1.0
import Handler.UserManagement 1.0
import "qrc:/simple_controls"
import "qrc:/dialogs"
import "../support"

// Token enrolment, the connection progress, the naming at the first connection and the role
// switch: each dialog on its own, then through its owner over the real handlers against the
// simulated monitor.
Item {
    id: root

    width: 500
    height: 650

    // Role bits of the simulated device's accounts.
    readonly property int roleTechnician: 4
    readonly property int roleSecurityUser: 16
    readonly property int roleSecurityAdmin: 32
    readonly property int roleUsb: 512

    Component { id: addToken; DialogAddToken {} }
    Component { id: connectDevice; DialogConnectDevice {} }
    Component { id: firstConnect; DialogFirstConnect {} }
    // Without its fades: the tables open and close it many times.
    Component { id: switchUser; PopupSwitchUserNonSecure { parent: Overlay.overlay; enter: null; exit: null } }
    Component { id: simulatedMonitor; SimulatedMonitor {} }
    Component { id: credentialRig; CredentialRig {} }
    Component { id: userDatabaseRig; UserDatabaseRig {} }
    Component { id: connectionHandler; ConnectionHandler {} }
    Component { id: hubHandler; DeviceInteractionHandler {} }
    Component { id: userManagementHandler; UserManagementHandler {} }
    Component { id: connectOwner; ConnectDeviceOwner { anchors.fill: parent } }
    Component { id: firstConnectOwner; FirstConnectOwner { anchors.fill: parent } }
    Component { id: userMenuOwner; UserMenuOwner { anchors.fill: parent } }
    Component { id: addTokenOwner; AddTokenOwner { anchors.fill: parent } }
    Component { id: credentialMonitor; CredentialMonitor {} }
    Component { id: hubDialogs; HubCredentialDialogs {} }
    KeyTyping { id: typing }

    // A stand-in hub for the user menu's owner where only the menu's own rules are tested.
    Component {
        id: hubDouble
        QtObject {
            property bool userIsTechnician: false
            property bool userIsSafetyExpert: false
            property bool userIsSecurityAdmin: false
            property bool userIsManufacturer: false
            property bool userCanLoginAsAdmin: true
            property bool userCanLoginAsManufacturer: true
            property var certificate: ({ tokenIsPresent: false })
            property var calls: []
            signal userRolesChanged()
            function checkTokenCertificate() { return certificate }
            function accquireRoleOperator() { calls.push("operator") }
            function accquireRoleTechnician() { calls.push("technician") }
            function accquireRoleSafetyExpert() { calls.push("safetyExpert") }
            function accquireRoleSecurityAdmin() { calls.push("securityAdmin") }
            function accquireRoleByToken() { calls.push("byToken") }
        }
    }

    KivoTestCase {
        name: "CredentialConnect"

        function cleanup() {
            resetLookAndLanguage()
        }

        function part(item, name) {
            const found = findChild(item, name)
            verify(found, "no " + name)
            return found
        }

        function openDialog(component, properties) {
            const d = createTemporaryObject(component, root, properties || {})
            d.open()
            tryCompare(d, "opened", true, 2000)
            return d
        }

        function acceptButton(d) { return part(d.footer, "dialogAcceptButton") }
        function rejectButton(d) { return part(d.footer, "dialogRejectButton") }
        function titleOf(d) { return part(d.header, "dialogTitle").text }

        // zbarimg's reading of the image as shown.
        function readQrCode(rig, image) {
            const file = rig.temporaryFile("qr.png")
            let grabbed = false
            verify(image.grabToImage(function(result) { grabbed = result.saveToFile(file) }))
            tryVerify(function() { return grabbed }, 3000, "the QR code was not grabbed")
            return rig.readQrCode(file)
        }

        // Shows the tab's page once it has slid into place.
        function showTab(d, index) {
            mouseClick(part(d, ["tokenTabButton", "linkTabButton", "qrTabButton"][index]))
            const pages = part(d, "addTokenPages")
            tryCompare(pages, "currentIndex", index)
            const page = pages.itemAt(index)
            tryVerify(function() { return Math.abs(page.mapToItem(pages, 0, 0).x) < 0.5 }, 3000, "the page did not slide in")
        }

        // ---- Token enrolment, on its own ----

        function test_addTokenEnabling_data() {
            return [
                { tag: "token tab, no name, token", tab: 0, name: "", present: true, enabled: false },
                { tag: "token tab, name, no token", tab: 0, name: "Phone", present: false, enabled: false },
                { tag: "token tab, name, token", tab: 0, name: "Phone", present: true, enabled: true },
                { tag: "link tab, no name", tab: 1, name: "", present: false, enabled: false },
                { tag: "link tab, name, no token", tab: 1, name: "Phone", present: false, enabled: true },
                { tag: "qr tab, no name, token", tab: 2, name: "", present: true, enabled: false },
                { tag: "qr tab, name, no token", tab: 2, name: "Phone", present: false, enabled: true },
            ]
        }

        // Add needs a name on every tab, and on the Token tab a plugged-in token too; Enter in
        // the name field adds only while Add is enabled.
        function test_addTokenEnabling(data) {
            const d = openDialog(addToken)
            let accepted = 0
            d.accepted.connect(function() { ++accepted })
            showTab(d, data.tab)
            d.tokenIsPresent = data.present
            const field = part(d, "tokenNameField")
            field.forceActiveFocus()
            for (const c of data.name)
                keyClick(c)
            compare(d.name, data.name)
            compare(acceptButton(d).enabled, data.enabled)
            compare(acceptButton(d).text, "Add token")
            compare(rejectButton(d).text, "Cancel")
            field.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(accepted, data.enabled ? 1 : 0, "Enter in the name field")
        }

        // The presence poll runs on the Token tab only: at once on opening and on every return
        // to the tab, never while another tab is shown.
        function test_tokenPresencePollFollowsTheTab() {
            const d = createTemporaryObject(addToken, root)
            let checks = 0
            d.checkTokenPresence.connect(function() { ++checks })
            const poll = part(d, "tokenPresencePoll")
            verify(!poll.running, "polls while closed")
            d.open()
            tryCompare(d, "opened", true, 2000)
            compare(checks, 1, "a check at once on opening")
            compare(poll.interval, 2000)
            showTab(d, 1)
            verify(!poll.running, "polls on the link tab")
            showTab(d, 2)
            verify(!poll.running, "polls on the QR tab")
            compare(checks, 1)
            showTab(d, 0)
            // At once: well before the poll's 2000 ms interval.
            tryVerify(function() { return checks === 2 }, 1500, "no check at once on the return")
            d.close()
            tryCompare(d, "visible", false, 2000)
            verify(!poll.running, "polls after closing")
        }

        function test_linkAndQrAddressEscapeTheName_data() {
            return [
                { tag: "plain", name: "Phone", encoded: "Phone" },
                { tag: "query and fragment", name: "R&D #2?x=1", encoded: "R%26D%20%232%3Fx%3D1" },
                { tag: "slash", name: "plant/line 4", encoded: "plant%2Fline%204" },
                { tag: "umlaut and quotes", name: "Jürgen's (key)", encoded: "J%C3%BCrgen%27s%20%28key%29" },
            ]
        }

        // The name is percent-encoded, so nothing in it can end the label or add to the query,
        // and the link follows name and secret as they change.
        function test_linkAndQrAddressEscapeTheName(data) {
            const secret = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567ABCDEFGHIJKLMNOPQRSTUVWXYZ234567"
            const d = openDialog(addToken, { tokenSecret: secret })
            d.name = data.name
            compare(d.enrolmentLink, "otpauth://totp/" + data.encoded + "?period=10&secret=" + secret)
            compare(d.qrCodeSource, "", "no image address before the QR tab shows")
            // The QR code reads back as the very link shown; its address names a one-time key,
            // not the secret.
            showTab(d, 2)
            verify(/^image:\/\/qrcode\/[0-9a-f]{32}$/.test(d.qrCodeSource), d.qrCodeSource)
            const image = part(d, "qrCodeImage")
            tryCompare(image, "status", Image.Ready, 3000)
            const rig = createTemporaryObject(credentialRig, root)
            compare(readQrCode(rig, image), d.enrolmentLink)
            verify(part(d, "enrolmentLinkText").text.indexOf(data.encoded + "?period=10&amp;secret=" + secret) >= 0,
                   part(d, "enrolmentLinkText").text)
            d.tokenSecret = "MFRGGZDFMZTWQ2LKNNWG23TPOBYXE43UOV3HO6DZPIYTEMZUGU3DOOBZGAYTEMZU"
            verify(d.enrolmentLink.endsWith("&secret=MFRGGZDFMZTWQ2LKNNWG23TPOBYXE43UOV3HO6DZPIYTEMZUGU3DOOBZGAYTEMZU"))
            compare(part(d, "secretField").text, d.tokenSecret)
        }

        // The link goes to the desktop unlogged; a copied secret leaves the clipboard with the
        // dialog, but what the user copied since then stays.
        function test_secretLeavesNoTrace() {
            const rig = createTemporaryObject(credentialRig, root)
            rig.catchUrls("otpauth")
            const secret = "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP"
            const d = openDialog(addToken, { tokenSecret: secret })
            d.name = "Phone"
            showTab(d, 1)
            rig.startLogCapture()
            const link = part(d, "enrolmentLinkText")
            // The link's text lies in the middle of the line.
            mouseClick(link, link.width / 2, link.height / 2)
            tryVerify(function() { return rig.caughtUrls().length === 1 }, 3000, "the link did not reach the desktop")
            compare(rig.caughtUrls()[0], d.enrolmentLink)
            verify(rig.capturedLog().indexOf(secret) < 0, "the secret was logged: " + rig.capturedLog())

            rig.setClipboardText("something else")
            mouseClick(part(d, "copySecretButton"))
            compare(rig.clipboardText(), secret)
            compare(part(d, "secretField").selectedText, "", "the selection stays")
            mouseClick(rejectButton(d))
            tryCompare(d, "visible", false, 2000)
            compare(rig.clipboardText(), "", "the secret stayed on the clipboard")

            d.open()
            tryCompare(d, "opened", true, 2000)
            showTab(d, 1)
            mouseClick(part(d, "copySecretButton"))
            rig.setClipboardText("copied later")
            mouseClick(rejectButton(d))
            tryCompare(d, "visible", false, 2000)
            compare(rig.clipboardText(), "copied later")
        }

        // The Token tab says that the token must already hold the shown secret.
        function test_tokenTabSaysWhichSecretTheTokenNeeds() {
            const d = openDialog(addToken)
            const hint = part(d, "tokenSecretHint")
            verify(hint.visible)
            verify(hint.text.indexOf("must already hold the secret") >= 0, hint.text)
            compare(part(d, "connectTokenText").text, "Connect your token now.")
            Translator.loadTranslation("de_DE")
            verify(hint.text.indexOf("Geheimnis") >= 0, hint.text)
            compare(titleOf(d), "Token hinzufügen")
        }

        // ---- Connection progress, on its own ----

        function test_connectDialogStates_data() {
            return [
                { tag: "connecting", connecting: true, connected: false, canceling: false, title: "Connecting...",
                  reject: "Cancel", rejectEnabled: true, keepOpen: true, running: true },
                { tag: "canceling", connecting: true, connected: false, canceling: true, title: "Canceling...",
                  reject: "Cancel", rejectEnabled: false, keepOpen: true, running: true },
                { tag: "connected", connecting: false, connected: true, canceling: false, title: "Connected",
                  reject: "Close", rejectEnabled: false, keepOpen: false, running: false, symbol: "qrc:/img/done_mini.svg" },
                { tag: "not connected", connecting: false, connected: false, canceling: false, title: "Not connected",
                  reject: "Close", rejectEnabled: true, keepOpen: false, running: false, symbol: "qrc:/img/close.svg" },
                { tag: "locked", connecting: false, connected: false, locked: true, canceling: false, title: "Not connected",
                  reject: "Close", rejectEnabled: true, keepOpen: false, running: false, symbol: "qrc:/img/lock.svg" },
                { tag: "german canceling", language: "de_DE", connecting: true, connected: false, canceling: true,
                  title: "Wird abgebrochen...", reject: "Abbrechen", rejectEnabled: false, keepOpen: true, running: true },
            ]
        }

        function test_connectDialogStates(data) {
            if (data.language)
                Translator.loadTranslation(data.language)
            const d = openDialog(connectDevice, { customDeviceName: "Boiler 7" })
            d.isConnecting = data.connecting
            d.isConnected = data.connected
            d.isLocked = data.locked === true
            d.isCanceling = data.canceling
            compare(titleOf(d), data.title)
            verify(!acceptButton(d).visible)
            verify(!acceptButton(d).enabled)
            compare(rejectButton(d).text, data.reject)
            compare(rejectButton(d).enabled, data.rejectEnabled)
            compare(d.keepOpenOnAcceptReject, data.keepOpen)
            const indicator = part(d, "connectBusyIndicator")
            compare(indicator.running, data.running)
            if (data.symbol)
                compare(String(part(indicator, "busyResultSymbol").source), data.symbol)
            verify(part(d, "connectDeviceNameText").text.endsWith(" Boiler 7"))
        }

        // Each opening starts without a cancel request.
        function test_connectDialogOpeningClearsCanceling() {
            const d = openDialog(connectDevice)
            d.isCanceling = true
            d.close()
            tryCompare(d, "visible", false, 2000)
            d.open()
            verify(!d.isCanceling)
            compare(titleOf(d), "Connecting...")
        }

        // ---- First connect, on its own ----

        // The name takes 20 ASCII letters, digits and blanks; a 21st character and anything
        // else are refused. Focus selects the whole name, Enter accepts.
        function test_firstConnectNameField() {
            const d = openDialog(firstConnect)
            const field = part(d, "customNameField")
            tryVerify(function() { return field.activeFocus }, 2000)
            compare(field.placeholderText, "Enter a custom name here!")
            for (const c of "Boiler 7 Line 4 ABCD")
                keyClick(c)
            compare(field.text, "Boiler 7 Line 4 ABCD")
            keyClick("E")
            compare(field.text, "Boiler 7 Line 4 ABCD", "a 21st character")
            field.text = "Kessel"
            field.cursorPosition = field.text.length
            for (const c of ["ä", "-", "_", "!", "é", "\u00a0"])
                verify(typing.type(field, c))
            compare(field.text, "Kessel", "characters other than ASCII letters, digits and blanks")
            verify(typing.type(field, "2"))
            compare(field.text, "Kessel2", "the keystrokes reach the field")

            part(d, "firstConnectIntroduction").forceActiveFocus()
            field.forceActiveFocus()
            compare(field.selectedText, "Kessel2")
            let accepted = 0
            d.accepted.connect(function() { ++accepted })
            keyClick(Qt.Key_Return)
            compare(accepted, 1)
        }

        // ---- Role switch, on its own ----

        // Enabled buttons as letters: User, Technician, Safety expert, Admin, Certificate.
        function enabledButtons(menu) {
            let letters = ""
            const names = { U: "switchUserOperatorButton", T: "switchUserTechnicianButton", S: "switchUserSafetyExpertButton",
                            A: "switchUserAdminButton", C: "switchUserCertificateButton" }
            for (const letter of "UTSAC")
                letters += findChild(menu.contentItem, names[letter]).enabled ? letter : "-"
            return letters
        }
        function shownButtons(menu) {
            let letters = ""
            const names = { U: "switchUserOperatorButton", T: "switchUserTechnicianButton", S: "switchUserSafetyExpertButton",
                            A: "switchUserAdminButton", C: "switchUserCertificateButton" }
            for (const letter of "UTSAC")
                letters += findChild(menu.contentItem, names[letter]).visible ? letter : "-"
            return letters
        }

        function test_roleButtonsEnabled_data() {
            return [
                { tag: "operator", roles: {}, enabled: "-TSAC" },
                { tag: "technician", roles: { t: true }, enabled: "U-SAC" },
                { tag: "safety expert", roles: { s: true }, enabled: "UT-AC" },
                { tag: "technician and safety expert", roles: { t: true, s: true }, enabled: "UT-AC" },
                { tag: "security admin", roles: { a: true }, enabled: "UTS-C" },
                { tag: "manufacturer", roles: { m: true }, enabled: "UTSAC" },
                { tag: "technician and manufacturer", roles: { t: true, m: true }, enabled: "UTSA-" },
                { tag: "every role", roles: { t: true, s: true, a: true, m: true }, enabled: "UTSA-" },
            ]
        }

        function test_roleButtonsEnabled(data) {
            const menu = createTemporaryObject(switchUser, root, {
                userIsTechnician: data.roles.t === true, userIsSafetyExpert: data.roles.s === true,
                userIsSecurityAdmin: data.roles.a === true, userIsManufacturer: data.roles.m === true })
            for (const opening of ["open", "openForSetup", "openForFirmwareUpdate"]) {
                menu[opening]()
                tryCompare(menu, "opened", true, 2000)
                compare(enabledButtons(menu), data.enabled, opening)
                menu.close()
                tryCompare(menu, "visible", false, 2000)
            }
        }

        function test_roleButtonsShown_data() {
            return [
                { tag: "full", opening: "open", admin: true, certificate: true, shown: "UTSAC", count: 5 },
                { tag: "full without admin", opening: "open", admin: false, certificate: true, shown: "UTS-C", count: 5 },
                { tag: "full without certificate", opening: "open", admin: true, certificate: false, shown: "UTSA-", count: 5 },
                { tag: "setup", opening: "openForSetup", admin: true, certificate: true, shown: "-TS-C", count: 3 },
                { tag: "setup without certificate", opening: "openForSetup", admin: true, certificate: false, shown: "-TS--", count: 3 },
                { tag: "firmware", opening: "openForFirmwareUpdate", admin: true, certificate: true, shown: "---AC", count: 2 },
                { tag: "firmware without admin", opening: "openForFirmwareUpdate", admin: false, certificate: true, shown: "----C", count: 2 },
            ]
        }

        // Each opening shows its buttons; every close brings back the full set with the
        // owner's admin rule.
        function test_roleButtonsShown(data) {
            const menu = createTemporaryObject(switchUser, root, { showSecurityAdminButton: data.admin,
                                                                    orientation: Qt.Horizontal,
                                                                    certificateButtonText: "ORVAN Service" })
            menu.showCertificateButton = data.certificate
            menu[data.opening]()
            tryCompare(menu, "opened", true, 2000)
            compare(shownButtons(menu), data.shown)
            // Every shown button as wide as its text needs, all of one width.
            for (const name of ["switchUserOperatorButton", "switchUserTechnicianButton", "switchUserSafetyExpertButton",
                                "switchUserAdminButton", "switchUserCertificateButton"]) {
                const button = findChild(menu.contentItem, name)
                if (button.visible) {
                    // Once the grid has laid the opening out.
                    tryCompare(button, "width", menu.maxWidth, 2000, name)
                    verify(button.width >= button.implicitWidth, name + " " + button.width + " < " + button.implicitWidth)
                }
            }
            compare(menu.numberOfButtons, data.count)
            menu.close()
            tryCompare(menu, "visible", false, 2000)
            compare(menu.numberOfButtons, 5)
            verify(menu.showCertificateButton)
            menu.open()
            tryCompare(menu, "opened", true, 2000)
            compare(shownButtons(menu), data.admin ? "UTSAC" : "UTS-C", "the next full opening")
        }

        function test_roleGridColumns_data() {
            return [
                { tag: "firmware in a row", orientation: Qt.Horizontal, certificate: true, columns: 2 },
                { tag: "firmware in a row without certificate", orientation: Qt.Horizontal, certificate: false, columns: 1 },
                { tag: "firmware in a column", orientation: Qt.Vertical, certificate: true, columns: 1 },
            ]
        }

        // The firmware opening in a row: Admin and certificate side by side, or the Admin
        // button alone; every button takes the widest role button's width.
        function test_roleGridColumns(data) {
            const menu = createTemporaryObject(switchUser, root, { orientation: data.orientation,
                                                                    certificateButtonText: "Manufacturer" })
            menu.showCertificateButton = data.certificate
            menu.openForFirmwareUpdate()
            tryCompare(menu, "opened", true, 2000)
            const grid = part(menu.contentItem, "switchUserGrid")
            compare(grid.columns, data.columns)
            const admin = part(menu.contentItem, "switchUserAdminButton")
            tryCompare(admin, "width", menu.maxWidth, 2000)
            compare(admin.height, 2 * AppStyle.standardButtonHeight)
            compare(menu.contentWidth, data.columns * menu.maxWidth + (data.columns - 1) * 3 * AppStyle.standardMargin)
            // No role text is cut: every button is as wide as its text needs.
            for (const name of ["switchUserAdminButton", "switchUserCertificateButton"]) {
                const button = part(menu.contentItem, name)
                if (button.visible)
                    verify(button.width >= button.implicitWidth, name + " " + button.width + " < " + button.implicitWidth)
            }
            if (data.certificate && data.orientation === Qt.Horizontal) {
                const certificate = part(menu.contentItem, "switchUserCertificateButton")
                compare(certificate.y, admin.y, "side by side")
                verify(certificate.x > admin.x)
            }
        }

        // A button sets closedAfterAction, asks the hub for its role and closes; the stored
        // operation survives that close. A press outside forgets it: a later role change runs
        // nothing.
        function test_postLoginOpSurvivesAChoiceNotAnOutsideClose() {
            const hub = createTemporaryObject(hubDouble, root)
            const owner = createTemporaryObject(userMenuOwner, root, { handler: hub })
            const menu = owner.menu
            let runs = 0
            owner.openUserMenuForSetup(function() { ++runs })
            tryCompare(menu, "opened", true, 2000)
            // Below the centred menu.
            mouseClick(root, 2, root.height - 2)
            tryVerify(function() { return !menu.visible }, 2000,
                      "the menu at " + menu.x + "," + menu.y + " " + menu.width + "x" + menu.height + " stayed")
            hub.userIsTechnician = true
            hub.userRolesChanged()
            compare(runs, 0, "an outside close kept the operation")

            hub.userIsTechnician = false
            owner.openUserMenuForSetup(function() { ++runs })
            tryCompare(menu, "opened", true, 2000)
            keyClick(Qt.Key_Escape)
            tryCompare(menu, "visible", false, 2000)
            hub.userIsTechnician = true
            hub.userRolesChanged()
            compare(runs, 0, "Escape kept the operation")

            hub.userIsTechnician = false
            owner.openUserMenuForSetup(function() { ++runs })
            tryCompare(menu, "opened", true, 2000)
            mouseClick(part(menu.contentItem, "switchUserSafetyExpertButton"))
            tryCompare(menu, "visible", false, 2000)
            compare(hub.calls, ["safetyExpert"])
            verify(!menu.closedAfterAction, "cleared on close")
            hub.userRolesChanged()
            compare(runs, 0, "ran before a privileged role")
            hub.userIsSafetyExpert = true
            hub.userRolesChanged()
            compare(runs, 1)
            hub.userRolesChanged()
            compare(runs, 1, "ran twice")
        }

        function test_certificateButtonFromTheToken_data() {
            return [
                { tag: "no token", cert: { tokenIsPresent: false }, shown: false },
                { tag: "no token, manufacturer logged in", cert: { tokenIsPresent: false }, manufacturer: true, shown: true, text: "" },
                { tag: "manufacturer certificate", cert: { tokenIsPresent: true, isManufacturerAccount: true, isServiceAccount: false },
                  shown: true, text: "Manufacturer" },
                { tag: "manufacturer certificate over Bluetooth", cert: { tokenIsPresent: true, isManufacturerAccount: true, isServiceAccount: false },
                  canManufacturer: false, shown: false, text: "Manufacturer" },
                { tag: "service certificate", cert: { tokenIsPresent: true, isManufacturerAccount: false, isServiceAccount: true },
                  canManufacturer: false, shown: true, text: "ORVAN Service" },
            ]
        }

        // The owner asks the token before every opening.
        function test_certificateButtonFromTheToken(data) {
            const hub = createTemporaryObject(hubDouble, root, { certificate: data.cert,
                userIsManufacturer: data.manufacturer === true, userCanLoginAsManufacturer: data.canManufacturer !== false })
            const owner = createTemporaryObject(userMenuOwner, root, { handler: hub })
            owner.openUserMenu()
            tryCompare(owner.menu, "opened", true, 2000)
            compare(part(owner.menu.contentItem, "switchUserCertificateButton").visible, data.shown)
            if (data.text !== undefined)
                compare(owner.menu.certificateButtonText, data.text)
            if (data.shown) {
                mouseClick(part(owner.menu.contentItem, "switchUserCertificateButton"))
                compare(hub.calls, ["byToken"])
            }
        }

        // ---- Keyboard ----

        // The names of the items that take the focus as Tab walks from the first one.
        function tabWalk(first, steps) {
            first.forceActiveFocus()
            const walk = [first.objectName]
            for (let i = 0; i < steps; ++i) {
                keyClick(Qt.Key_Tab)
                const item = root.Window.window.activeFocusItem
                walk.push(item ? item.objectName : "<none>")
            }
            return walk
        }

        function test_tabWalksInReadingOrder_data() {
            return [
                { tag: "add token", component: addToken, first: "tokenNameField",
                  walk: ["tokenNameField", "tokenTabButton", "linkTabButton", "qrTabButton", "dialogRejectButton", "tokenNameField"] },
                { tag: "add token on the link tab", component: addToken, tab: 1, first: "tokenNameField",
                  walk: ["tokenNameField", "tokenTabButton", "linkTabButton", "qrTabButton", "secretField", "copySecretButton", "dialogRejectButton", "dialogAcceptButton"] },
                { tag: "first connect", component: firstConnect, first: "customNameField",
                  walk: ["customNameField", "dialogRejectButton", "dialogAcceptButton", "customNameField"] },
                { tag: "connect, after the attempt", component: connectDevice, properties: { isConnecting: false }, first: "dialogRejectButton",
                  walk: ["dialogRejectButton", "dialogRejectButton"] },
            ]
        }

        function test_tabWalksInReadingOrder(data) {
            const d = openDialog(data.component, data.properties)
            if (data.tab !== undefined)
                showTab(d, data.tab)
            if (d.name !== undefined)
                d.name = "Phone"
            const first = findChild(d, data.first) || findChild(d.footer, data.first)
            verify(first, "no " + data.first)
            compare(tabWalk(first, data.walk.length - 1), data.walk)
        }

        function test_escapeClosesNoDialog_data() {
            return [
                { tag: "add token", component: addToken },
                { tag: "connect", component: connectDevice },
                { tag: "first connect", component: firstConnect },
            ]
        }

        function test_escapeClosesNoDialog(data) {
            const d = openDialog(data.component)
            let reported = 0
            d.accepted.connect(function() { ++reported })
            d.rejected.connect(function() { ++reported })
            keyClick(Qt.Key_Escape)
            wait(300)
            verify(d.opened, "Escape closed the dialog")
            compare(reported, 0)
        }

        // ---- Journeys through the real handlers ----

        // Finds the monitor and makes the connection task for it (secure session).
        function connectionTask(handler, monitor) {
            verify(monitor.serve(handler))
            let task = null
            const keep = function(t) { if (t.type === Task.CONNECT_TO_DEVICE) task = t }
            handler.nextTask.connect(keep)
            handler.usbSelected()
            tryVerify(function() { return handler.connectionListModel.rowCount() === 1 }, 10000, "the monitor was not found")
            handler.scanStop()
            tryVerify(function() { return !handler.isScanning }, 5000)
            handler.connectionSelected(0, true)
            tryVerify(function() { return task !== null }, 5000, "no connection task")
            handler.nextTask.disconnect(keep)
            return task
        }

        // Finds the monitor and makes the connection task for a plain link (the device's
        // anonymous access; the hub then switches roles).
        function plainConnectionTask(handler) {
            let task = null
            const keep = function(t) { if (t.type === Task.CONNECT_TO_DEVICE) task = t }
            handler.nextTask.connect(keep)
            handler.usbSelected()
            tryVerify(function() { return handler.connectionListModel.rowCount() === 1 }, 10000, "the monitor was not found")
            handler.scanStop()
            tryVerify(function() { return !handler.isScanning }, 5000)
            handler.connectionSelected(0, false)
            tryVerify(function() { return task !== null }, 5000, "no connection task")
            handler.nextTask.disconnect(keep)
            return task
        }

        // Connects through the connection dialog's owner, logs in as the account and hands the
        // session to a new hub, which is returned initialised.
        function connectToHub(monitor, account, password) {
            const handler = createTemporaryObject(connectionHandler, root)
            const owner = createTemporaryObject(connectOwner, root, { handler: handler })
            const hub = createTemporaryObject(hubHandler, root)
            verify(monitor.prepareHub(hub))
            const task = connectionTask(handler, monitor)
            const answer = function() { handler.setUserNameAndPassword(account, password) }
            handler.userNameAndPasswordRequested.connect(answer)
            let hubTask = null
            handler.nextTask.connect(function(t) { if (t.type === Task.DEVICE_INTERACTION) hubTask = t })
            owner.connectTo(task)
            tryVerify(function() { return hubTask !== null }, 20000, "the session was not handed on: " + handler.loginMessage)
            tryCompare(owner.dialog, "visible", false, 3000)
            handler.userNameAndPasswordRequested.disconnect(answer)
            return { hub: hub, hubTask: hubTask, handler: handler }
        }

        // Cancel while the attempt waits in its login: the dialog stays, titled "Canceling...",
        // with Cancel disabled, until the handler reports the end of the attempt.
        function test_connectCancelWaitsForTheAttemptToEnd() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const handler = createTemporaryObject(connectionHandler, root)
            const owner = createTemporaryObject(connectOwner, root, { handler: handler })
            const task = connectionTask(handler, monitor)
            let asked = false
            handler.userNameAndPasswordRequested.connect(function() { asked = true })
            owner.connectTo(task)
            tryCompare(owner.dialog, "opened", true, 2000)
            tryVerify(function() { return asked }, 20000, "the login never asked for the account")
            const d = owner.dialog
            compare(titleOf(d), "Connecting...")
            verify(handler.isConnecting)
            mouseClick(rejectButton(d))
            // The attempt has not seen the request yet: it ends in the worker thread.
            verify(d.visible, "closed before the attempt ended")
            compare(titleOf(d), "Canceling...")
            verify(!rejectButton(d).enabled)
            tryCompare(d, "visible", false, 10000)
            verify(!handler.isConnecting)
            verify(!handler.isConnected)
        }

        // Connected: the indicator shows success, Cancel is disabled, and the dialog accepts
        // itself 500 ms after the handler reported the connection, which confirms it.
        function test_connectSucceedsAndAcceptsAfterHalfASecond() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const handler = createTemporaryObject(connectionHandler, root)
            const owner = createTemporaryObject(connectOwner, root, { handler: handler })
            const task = connectionTask(handler, monitor)
            handler.userNameAndPasswordRequested.connect(function() { handler.setUserNameAndPassword("tech", "pw") })
            const d = owner.dialog
            const timer = part(d, "connectAcceptTimer")
            let watch = null
            let acceptedAt = 0
            let handedOn = 0
            let connectedTitle = ""
            let cancelEnabledWhenConnected = true
            // The timer starts in the same binding update that sees isConnected turn true.
            timer.runningChanged.connect(function() {
                if (timer.running && watch === null) {
                    watch = animationStopwatch()
                    verify(handler.isConnected)
                }
            })
            handler.connectingChanged.connect(function() {
                if (handler.isConnected && connectedTitle === "") {
                    connectedTitle = titleOf(d)
                    cancelEnabledWhenConnected = rejectButton(d).enabled
                }
            })
            d.accepted.connect(function() { acceptedAt = Date.now() })
            handler.nextTask.connect(function(t) { if (t.type === Task.DEVICE_INTERACTION) ++handedOn })
            owner.connectTo(task)
            tryVerify(function() {
                if (watch !== null && acceptedAt === 0)
                    watch.look()
                return acceptedAt > 0
            }, 20000, "never accepted: " + handler.loginMessage)
            verify(watch !== null, "the accept timer never ran")
            // The timer runs on the animation clock, which may run ahead of the wall clock by
            // a tick the machine was late with.
            const waited = acceptedAt - watch.start
            verify(waited >= 500 - watch.slack(), "accepted " + waited + " ms after connecting")
            compare(connectedTitle, "Connected")
            verify(!cancelEnabledWhenConnected, "Cancel stayed enabled once connected")
            compare(handedOn, 1, "the connection was not confirmed once")
            tryCompare(d, "visible", false, 3000)
            compare(part(d, "connectDeviceNameText").text, "Device name: " + handler.deviceName)
            verify(handler.deviceName !== "")
        }

        // A locked account: the lock, the handler's text, "Not connected", and Close.
        function test_connectShowsALockedAccount() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const handler = createTemporaryObject(connectionHandler, root)
            const owner = createTemporaryObject(connectOwner, root, { handler: handler })
            const task = connectionTask(handler, monitor)
            handler.userNameAndPasswordRequested.connect(function() { handler.setUserNameAndPassword("tech", "wrong") })
            const d = owner.dialog
            // The device locks the login at the third failure in a row.
            for (let attempt = 1; attempt <= 3; ++attempt) {
                owner.connectTo(task)
                tryVerify(function() { return !handler.isConnecting && handler.loginMessage !== "" }, 20000, "attempt " + attempt)
                compare(titleOf(d), "Not connected")
                compare(handler.isLocked, attempt === 3, "locked after attempt " + attempt)
                if (attempt < 3) {
                    mouseClick(rejectButton(d))
                    tryCompare(d, "visible", false, 3000)
                }
            }
            verify(d.visible)
            const indicator = part(d, "connectBusyIndicator")
            compare(String(part(indicator, "busyResultSymbol").source), "qrc:/img/lock.svg")
            compare(part(d, "loginMessageText").text, handler.loginMessage)
            compare(rejectButton(d).text, "Close")
            verify(rejectButton(d).enabled)
            mouseClick(rejectButton(d))
            tryCompare(d, "visible", false, 3000)
            verify(!handler.isConnected)
        }

        // A device met for the first time: the hub's owner offers the naming; Apply stores the
        // name on the device and the hub shows it once the device took it.
        function test_firstConnectStoresTheNameOnTheDevice() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const rig = createTemporaryObject(credentialRig, root)
            verify(rig.addAccount(monitor, "admin", root.roleSecurityAdmin | root.roleSecurityUser | root.roleTechnician | root.roleUsb, "admin-pw"))
            const session = connectToHub(monitor, "admin", "admin-pw")
            const naming = createTemporaryObject(firstConnectOwner, root, { handler: session.hub })
            session.hub.init(session.hubTask)
            verify(session.hub.isInitialized)
            verify(session.hub.firstConnection)
            const d = naming.dialog
            tryCompare(d, "opened", true, 3000)
            compare(titleOf(d), "First connect")
            const field = part(d, "customNameField")
            tryVerify(function() { return field.activeFocus }, 2000)
            compare(field.selectedText, session.hub.customName, "the hub's name, selected")
            for (const c of "Boiler 7")
                keyClick(c)
            mouseClick(acceptButton(d))
            tryCompare(d, "visible", false, 3000)
            tryCompare(session.hub, "customName", "Boiler 7", 10000)
            compare(rig.storedCustomName(monitor), "Boiler 7")
        }

        // Token enrolment through the user-management handler: every opening brings a fresh
        // secret; the token added on accept is on the device with that secret, whose codes an
        // authenticator (oathtool) shows as the device expects them, and the QR code reads back
        // as the link.
        function test_tokenEnrolmentReachesTheDevice() {
            const monitor = createTemporaryObject(simulatedMonitor, root)
            const rig = createTemporaryObject(credentialRig, root)
            verify(rig.addAccount(monitor, "admin", root.roleSecurityAdmin | root.roleSecurityUser | root.roleTechnician | root.roleUsb, "admin-pw"))
            const database = createTemporaryObject(userDatabaseRig, root)
            verify(database.attach(monitor))
            const session = connectToHub(monitor, "admin", "admin-pw")
            session.hub.init(session.hubTask)
            verify(session.hub.isInitialized)
            const users = createTemporaryObject(userManagementHandler, root)
            users.init(session.hub.userManager())
            const owner = createTemporaryObject(addTokenOwner, root, { handler: users })
            const d = owner.dialog

            owner.openAddToken()
            tryCompare(d, "opened", true, 2000)
            const first = d.tokenSecret
            mouseClick(rejectButton(d))
            tryCompare(d, "visible", false, 2000)
            owner.openAddToken()
            tryCompare(d, "opened", true, 2000)
            const secret = d.tokenSecret
            verify(/^[A-Z2-7]{64}$/.test(first), first)
            verify(/^[A-Z2-7]{64}$/.test(secret), secret)
            verify(first !== secret, "the same secret twice")

            // No hardware token: the Token tab keeps Add off.
            for (const c of "R&D #2")
                keyClick(c)
            compare(d.name, "R&D #2")
            verify(!acceptButton(d).enabled)

            showTab(d, 2)
            const image = part(d, "qrCodeImage")
            tryCompare(image, "status", Image.Ready, 3000)
            compare(readQrCode(rig, image), d.enrolmentLink)
            compare(d.enrolmentLink, "otpauth://totp/R%26D%20%232?period=10&secret=" + secret)

            verify(acceptButton(d).enabled)
            mouseClick(acceptButton(d))
            tryCompare(d, "visible", false, 2000)
            tryVerify(function() { return users.tokenListModel.rowCount() === 1 }, 10000, "the token is not listed")
            compare(database.tokenName(0), "R&D #2")
            for (const time of [1765000000, 1765000017]) {
                const code = database.tokenCode(0, time)
                verify(code >= 0)
                compare(rig.oathtool(secret, time), String(code).padStart(6, "0"), "at " + time)
            }
        }

        // The Token tab with a hardware token plugged in: the owner's poll finds it and Add
        // comes on.
        function test_tokenTabWaitsForAPluggedToken() {
            const rig = createTemporaryObject(credentialRig, root)
            rig.plugToken(false)
            const users = createTemporaryObject(userManagementHandler, root)
            const owner = createTemporaryObject(addTokenOwner, root, { handler: users })
            const d = owner.dialog
            owner.openAddToken()
            tryCompare(d, "opened", true, 2000)
            d.name = "Key"
            verify(!d.tokenIsPresent)
            verify(!acceptButton(d).enabled)
            rig.plugToken(true)
            // A return to the tab asks at once (the poll's interval is tested above).
            showTab(d, 1)
            showTab(d, 0)
            tryCompare(d, "tokenIsPresent", true, 1500)
            verify(acceptButton(d).enabled)
            mouseClick(rejectButton(d))
            tryCompare(d, "visible", false, 2000)
            compare(d.name, "", "the owner clears the name on Cancel")
        }

        // The role switch on a device without full security, through the real hub and its
        // dialogs: opened for a setup, the user picks Technician, the hub asks the role's
        // password ("Technician Login"), and once the device granted the role the stored
        // operation runs, once.
        function test_roleSwitchToTechnicianRunsThePostLoginOpOnce() {
            const monitor = createTemporaryObject(credentialMonitor, root)
            verify(monitor.setSecurityCertified(false))
            monitor.addUser("Technician", "Tech-pw-2024", root.roleTechnician | root.roleUsb)
            const handler = createTemporaryObject(connectionHandler, root)
            const owner = createTemporaryObject(connectOwner, root, { handler: handler })
            verify(monitor.serve(handler))
            const task = plainConnectionTask(handler)
            let hubTask = null
            handler.nextTask.connect(function(t) { if (t.type === Task.DEVICE_INTERACTION) hubTask = t })
            owner.connectTo(task)
            tryVerify(function() { return hubTask !== null }, 20000, "the session was not handed on: " + handler.loginMessage)
            const hub = createTemporaryObject(hubHandler, root)
            verify(monitor.prepareHub(hub))
            const dialogs = createTemporaryObject(hubDialogs, root, { handler: hub })
            const menuOwner = createTemporaryObject(userMenuOwner, root, { handler: hub })
            hub.init(hubTask)
            verify(hub.isInitialized)
            verify(!hub.userIsTechnician)

            const menu = menuOwner.menu
            let runs = 0
            let technicianWhenRun = false
            menuOwner.openUserMenuForSetup(function() { ++runs; technicianWhenRun = hub.userIsTechnician })
            tryCompare(menu, "opened", true, 2000)
            compare(shownButtons(menu), "-TS--")
            mouseClick(part(menu.contentItem, "switchUserTechnicianButton"))
            tryCompare(menu, "visible", false, 2000)
            const password = dialogs.passwordLogin
            tryCompare(password, "opened", true, 10000)
            compare(titleOf(password), "Technician Login")
            const field = part(password.contentItem, "passwordField")
            field.forceActiveFocus()
            verify(typing.type(field, "Tech-pw-2024"))
            compare(runs, 0, "ran before the role was granted")
            keyClick(Qt.Key_Return)
            tryVerify(function() { return hub.userIsTechnician }, 10000, "not the technician")
            tryVerify(function() { return runs === 1 }, 5000, "the operation did not run")
            verify(technicianWhenRun)
            compare(monitor.sessionRoles(), root.roleTechnician | root.roleUsb)
            hub.userRolesChanged()
            compare(runs, 1, "the operation ran twice")
        }
    }
}

// Through the real connection handler and the connection stage's own dialogs: scans, picks the
// simulated monitor (the stage opens its connect dialog and starts the attempt), answers the
// account question as the technician "tech" in the stage's login dialog, and waits for the
// connect dialog to accept; returns the hub the main stage opened for the session. testCase
// is the running TestCase, stage a StageMain whose hub factory prepares the hub for the
// monitor. account ({ name, password }) answers as another account of the monitor.
// Every wait below is for an event (a scan, a device round trip, a dialog's transition) and
// ends as soon as it happens; the bound only says when to give up, on a loaded machine too.
const kEventMs = 30000

function connectAndLogIn(testCase, stage, monitor, secure, account) {
    const connection = testCase.findChild(stage, "stageConnection")
    testCase.verify(connection, "no stageConnection")
    const handler = connection.handler
    testCase.verify(monitor.serve(handler))
    handler.usbSelected()
    testCase.tryVerify(function() { return handler.connectionListModel.rowCount() === 1 }, kEventMs, "the monitor was not found")
    handler.scanStop()
    testCase.tryVerify(function() { return !handler.isScanning }, kEventMs)
    handler.connectionSelected(0, secure !== false)
    const connectDialog = connection.connectDialog
    testCase.tryCompare(connectDialog, "opened", true, kEventMs)
    const login = connection.credentialDialogs.userLogin
    testCase.tryVerify(function() { return login.opened || !handler.isConnecting }, kEventMs, "the connection never ended")
    if (login.opened) {
        testCase.findChild(login.contentItem, "loginTabBar").setCurrentIndex(1)
        login.hasPassword = true
        login.userName = account ? account.name : "tech"
        login.password = account ? account.password : "pw"
        login.accept()
        testCase.tryCompare(login, "visible", false, kEventMs)
    }
    testCase.tryVerify(function() { return !handler.isConnecting }, kEventMs, "the connection never ended")
    testCase.verify(handler.isConnected, handler.loginMessage)
    // The connect dialog accepts by itself once connected, and the main stage opens the hub.
    testCase.tryCompare(connectDialog, "visible", false, kEventMs)
    // The hub takes clicks once the connection stage's stack has moved it in.
    testCase.tryVerify(function() { return !connection.stack.busy }, kEventMs, "the hub did not settle")
    const hub = connection.stack.currentItem
    testCase.compare(hub.objectName, "stageDeviceInteraction")
    testCase.verify(hub.handler.isInitialized, "the hub's init did not take the session")
    // A device met for the first time is named first, in a modal dialog: its name is kept.
    const dialogs = testCase.findChild(hub, "hubSessionDialogs")
    if (dialogs && hub.handler.firstConnection) {
        const naming = dialogs.firstConnect
        testCase.tryCompare(naming, "opened", true, kEventMs)
        testCase.mouseClick(testCase.findChild(naming.footer, "dialogAcceptButton"))
        testCase.tryCompare(naming, "visible", false, kEventMs)
    }
    return hub
}

// Waits until the stage's stack shows the page named `name` and has ended its transition (a
// StackView takes no click while it moves a page); returns the page.
function waitForPage(testCase, stage, name) {
    const stack = stage.stack
    testCase.tryVerify(function() {
        return stack.currentItem !== null && stack.currentItem.objectName === name && !stack.busy
    }, kEventMs, "the page " + name + " did not show")
    return stack.currentItem
}

// Waits until `item` takes a click: shown and enabled. The hub disables its pages while it
// works, and a result can reach the page a moment before the work that sent it has ended.
function waitClickable(testCase, item, what) {
    testCase.tryVerify(function() { return item.visible && item.enabled }, kEventMs,
                       (what || item.objectName) + " never took clicks")
}

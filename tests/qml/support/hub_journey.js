// Through the real connection handler and the connection stage's own dialogs: scans, picks the
// simulated monitor (the stage opens its connect dialog and starts the attempt), answers the
// account question as the technician "tech" in the stage's login dialog, and waits for the
// connect dialog to accept; returns the hub the main stage opened for the session. testCase
// is the running TestCase, stage a StageMain whose hub factory prepares the hub for the
// monitor. account ({ name, password }) answers as another account of the monitor.
function connectAndLogIn(testCase, stage, monitor, secure, account) {
    const connection = testCase.findChild(stage, "stageConnection")
    testCase.verify(connection, "no stageConnection")
    const handler = connection.handler
    testCase.verify(monitor.serve(handler))
    handler.usbSelected()
    testCase.tryVerify(function() { return handler.connectionListModel.rowCount() === 1 }, 10000, "the monitor was not found")
    handler.scanStop()
    testCase.tryVerify(function() { return !handler.isScanning }, 5000)
    handler.connectionSelected(0, secure !== false)
    const connectDialog = connection.connectDialog
    testCase.tryCompare(connectDialog, "opened", true, 5000)
    const login = connection.credentialDialogs.userLogin
    testCase.tryVerify(function() { return login.opened || !handler.isConnecting }, 20000, "the connection never ended")
    if (login.opened) {
        testCase.findChild(login.contentItem, "loginTabBar").setCurrentIndex(1)
        login.hasPassword = true
        login.userName = account ? account.name : "tech"
        login.password = account ? account.password : "pw"
        login.accept()
        testCase.tryCompare(login, "visible", false, 3000)
    }
    testCase.tryVerify(function() { return !handler.isConnecting }, 20000, "the connection never ended")
    testCase.verify(handler.isConnected, handler.loginMessage)
    // The connect dialog accepts by itself once connected, and the main stage opens the hub.
    testCase.tryCompare(connectDialog, "visible", false, 5000)
    const hub = connection.stack.currentItem
    testCase.compare(hub.objectName, "stageDeviceInteraction")
    testCase.verify(hub.handler.isInitialized, "the hub's init did not take the session")
    // A device met for the first time is named first, in a modal dialog: its name is kept.
    const dialogs = testCase.findChild(hub, "hubSessionDialogs")
    if (dialogs && hub.handler.firstConnection) {
        const naming = dialogs.firstConnect
        testCase.tryCompare(naming, "opened", true, 5000)
        testCase.mouseClick(testCase.findChild(naming.footer, "dialogAcceptButton"))
        testCase.tryCompare(naming, "visible", false, 3000)
    }
    return hub
}

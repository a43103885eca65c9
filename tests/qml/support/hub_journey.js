.import Handler.Task 1.0 as Tasks

// Through the real connection handler: scans, picks the simulated monitor, logs in as the
// technician "tech" and confirms; returns the hub the main stage opened for the session.
// testCase is the running TestCase, stage a StageMain whose hub factory prepares the hub for
// the monitor.
function connectAndLogIn(testCase, stage, monitor, secure) {
    const connection = testCase.findChild(stage, "stageConnection")
    testCase.verify(connection, "no stageConnection")
    const handler = connection.handler
    testCase.verify(monitor.serve(handler))
    let connectTask = null
    const keepConnectTask = function(task) {
        if (task.type === Tasks.Task.CONNECT_TO_DEVICE)
            connectTask = task
    }
    const answerAccount = function() { handler.setUserNameAndPassword("tech", "pw") }
    handler.nextTask.connect(keepConnectTask)
    handler.userNameAndPasswordRequested.connect(answerAccount)
    handler.usbSelected()
    testCase.tryVerify(function() { return handler.connectionListModel.rowCount() === 1 }, 10000, "the monitor was not found")
    handler.scanStop()
    testCase.tryVerify(function() { return !handler.isScanning }, 5000)
    handler.connectionSelected(0, secure !== false)
    testCase.tryVerify(function() { return connectTask !== null }, 5000, "no connection task")
    handler.startConnecting(connectTask)
    testCase.tryVerify(function() { return !handler.isConnecting }, 20000, "the connection never ended")
    handler.nextTask.disconnect(keepConnectTask)
    handler.userNameAndPasswordRequested.disconnect(answerAccount)
    testCase.verify(handler.isConnected, handler.loginMessage)
    handler.confirmConnected()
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

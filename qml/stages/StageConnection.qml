import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style
import Handler.Connection 1.0
import Handler.Task 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"
import "qrc:/models"
import "qrc:/navigation"
import "qrc:/screens"
import "../scripts/page_creation.js" as PageCreation

// The "Connect" tab: from the choice of an interface through the device list, the connect
// dialog and every credential question of the login to the hand-over of the session, after
// which the main stage pushes the device-interaction hub onto this stage's stack. All device
// work is the handler's; the stage creates pages, opens dialogs and forwards answers.
BaseStage {
    id: stageConnection

    readonly property alias stack: stackNavigation
    readonly property alias handler: connectionManager
    readonly property alias interfaceSelection: interfaceSelectionPage
    readonly property alias connectDialog: connectOwner.dialog
    readonly property alias credentialDialogs: credentials
    readonly property alias tokenAndPairingDialogs: tokenAndPairing
    property bool showDevOptions: false
    // 0 Bluetooth LE, 1 USB, 2 Modbus RTU, 3 Modbus TCP.
    property int selectedInterface: 0
    // The device list of the current interface choice, while it exists.
    property Item deviceListPage: null

    signal openDeviceInteraction(var task)

    function chooseInterface(type) {
        selectedInterface = type
        switch (type) {
        case 0: connectionManager.bleSelected(); break
        case 1: connectionManager.usbSelected(); break
        case 2: connectionManager.modbusRTUSelected(); break
        case 3: connectionManager.modbusTCPSelected(); break
        }
    }

    // A new interface choice starts from its own list: the page left before is not kept.
    function pushDeviceList() {
        stackNavigation.clearHistory()
        const page = PageCreation.create(deviceListComponent, stageConnection, {}, {
            width: function() { return stackNavigation.width },
            height: function() { return stackNavigation.height }
        })
        if (!page) {
            console.warn("StageConnection: the device list could not be created")
            return
        }
        deviceListPage = page
        stackNavigation.push(page)
    }

    objectName: "stageConnection"
    title: stackNavigation.currentItem ? stackNavigation.currentItem.title : ""
    isActive: stackNavigation.depth > 1
    titleComponent: stackNavigation.currentItem && stackNavigation.currentItem.titleComponent
                    ? stackNavigation.currentItem.titleComponent : ownTitle

    ConnectionHandler {
        id: connectionManager
        objectName: "connectionManager"

        onNextTask: function(task) {
            switch (task.type) {
            case Task.SELECT_CONNECTION:
                stageConnection.pushDeviceList()
                break
            case Task.CONNECT_TO_DEVICE:
                connectOwner.connectTo(task)
                break
            case Task.DEVICE_INTERACTION:
                stageConnection.openDeviceInteraction(task)
                break
            }
        }
    }

    Component {
        id: deviceListComponent

        ScreenConnectionOverview {
            connectionListModel: connectionManager.connectionListModel
            showDevOptions: stageConnection.showDevOptions
            serialPortConfiguration: connectionManager.serialPortConfig
            isScanning: connectionManager.isScanning

            onScanStart: connectionManager.scanStart()
            onScanStop: connectionManager.scanStop()
            onConnectionSelected: function(index) {
                connectionManager.scanStop()
                connectionManager.connectionSelected(index, forceSecure)
            }
            onAddConnection: function(slaveId) { connectionManager.addConnection(slaveId) }
            onConfigureSerialPort: function(portConfig) { connectionManager.configureSerialPort(portConfig) }
        }
    }

    Component {
        id: ownTitle

        TitleRow {
            objectName: "connectionTitleRow"
            titleText: stageConnection.title
            subTitleText: stackNavigation.currentItem ? stackNavigation.currentItem.subTitle : ""
            backButtonVisible: stageConnection.isActive
            forwardButtonVisible: stackNavigation.canGoForward

            onBackButtonClicked: {
                if (stackNavigation.canGoBackward) {
                    stackNavigation.goBackward()
                    connectionManager.scanStop()
                }
            }
            onForwardButtonClicked: {
                if (stackNavigation.canGoForward)
                    stackNavigation.goForward()
            }
        }
    }

    // The system back key goes back (without stopping the scan) while the device list is in
    // front; a nested stage (the hub) handles its own, whatever its depth on this stack.
    Shortcut {
        objectName: "connectionBackKey"
        sequences: ["Back"]
        enabled: stageConnection.isActive && stackNavigation.currentItem !== null
                 && stackNavigation.currentItem === stageConnection.deviceListPage
        onActivated: {
            if (stackNavigation.canGoBackward)
                stackNavigation.goBackward()
        }
    }

    StackViewNavigation {
        id: stackNavigation
        objectName: "connectionStack"
        anchors.fill: parent
        initialItem: ScreenInterfaceSelection {
            id: interfaceSelectionPage
            onBleSelected: stageConnection.chooseInterface(0)
            onUsbSelected: stageConnection.chooseInterface(1)
            onModbusRTUSelected: stageConnection.chooseInterface(2)
            onModbusTCPSelected: stageConnection.chooseInterface(3)
        }
    }

    ConnectDeviceOwner {
        id: connectOwner
        objectName: "connectDialogOwner"
        anchors.fill: parent
        handler: connectionManager
    }

    ConnectionCredentialDialogs {
        id: credentials
        objectName: "connectionCredentialDialogs"
        handler: connectionManager
    }

    TokenAndPairingDialogs {
        id: tokenAndPairing
        objectName: "connectionTokenAndPairingDialogs"
        handler: connectionManager
    }
}

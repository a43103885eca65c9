import QtQuick
import Handler.Connection 1.0
import Handler.Task 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/navigation"

// The "Connect" tab: from the choice of an interface to the hand-over of a logged-in session,
// after which the main stage pushes the device-interaction hub onto this stage's stack.
// This form holds the members the main stage uses; the connection screens fill it in.
BaseStage {
    id: stageConnection

    readonly property alias stack: stackNavigation
    readonly property alias handler: connectionManager
    property bool showDevOptions: false
    // 0 Bluetooth LE, 1 USB, 2 Modbus RTU, 3 Modbus TCP.
    property int selectedInterface: 0

    signal openDeviceInteraction(var task)

    objectName: "stageConnection"
    title: stackNavigation.currentItem ? stackNavigation.currentItem.title : ""
    isActive: stackNavigation.depth > 1
    titleComponent: stackNavigation.currentItem && stackNavigation.currentItem.titleComponent
                    ? stackNavigation.currentItem.titleComponent : ownTitle

    ConnectionHandler {
        id: connectionManager
        objectName: "connectionManager"

        onNextTask: function(task) {
            if (task.type === Task.DEVICE_INTERACTION)
                stageConnection.openDeviceInteraction(task)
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

    StackViewNavigation {
        id: stackNavigation
        objectName: "connectionStack"
        anchors.fill: parent
        initialItem: CustomPage {
            objectName: "interfaceSelectionPage"
            title: qsTrId("screen_title_interface_selection")
        }
    }
}

import QtQuick
import Handler.DeviceInteraction 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/navigation"

// The device-interaction hub of one connected device, pushed onto the connection stage's
// stack by the main stage, which then calls handler.init(task). This form holds the members
// the main stage uses; the device screens fill it in.
BaseStage {
    id: stageDeviceInteraction

    // A stage that opens the hub may hand it another handler object (tests do).
    property QtObject handler: deviceInteractionHandler
    property bool enableDeveloperInfo: false
    readonly property alias stack: stackNavigation
    // The logged-in user's kind as the device strip pictures it: 4 manufacturer, 3 security
    // admin, 2 safety expert, 1 technician, 0 anyone else.
    readonly property int userKind: !handler ? 0
        : handler.userIsManufacturer ? 4
        : handler.userIsSecurityAdmin ? 3
        : handler.userIsSafetyExpert ? 2
        : handler.userIsTechnician ? 1 : 0

    // Emitted after the device has been disconnected for a firmware update, right after
    // goBackward().
    signal doFirmwareUpdate(var updateTask)

    // Leaves the hub: the device is disconnected first, then the holder takes the hub off.
    function leave() {
        if (handler && typeof handler.disconnect === "function")
            handler.disconnect()
        stageDeviceInteraction.goBackward()
    }

    objectName: "stageDeviceInteraction"
    title: stackNavigation.currentItem ? stackNavigation.currentItem.title : ""
    isActive: stackNavigation.depth > 0
    titleComponent: stackNavigation.currentItem && stackNavigation.currentItem.titleComponent
                    ? stackNavigation.currentItem.titleComponent : ownTitle

    DeviceInteractionHandler {
        id: deviceInteractionHandler
        objectName: "deviceInteractionHandler"
    }

    Component {
        id: ownTitle

        TitleRow {
            readonly property bool onFirstPage: !stackNavigation.canGoBackward
            readonly property bool closesOnBack: stackNavigation.currentItem ? stackNavigation.currentItem.backButtonCloses === true : false

            objectName: "deviceInteractionTitleRow"
            titleText: stageDeviceInteraction.title
            subTitleText: stackNavigation.currentItem ? stackNavigation.currentItem.subTitle : ""
            backButtonVisible: stackNavigation.canGoBackward || stageDeviceInteraction.canGoBackward
            backButtonIconSource: onFirstPage ? "qrc:/img/door.svg"
                                              : closesOnBack ? "qrc:/img/close.svg" : backButtonDefaultIconSource
            backButtonText: onFirstPage ? qsTrId("tool_button_disconnect") : backButtonDefaultText
            forwardButtonVisible: stackNavigation.canGoForward
            devInfoAreaVisible: true
            devInfoAreaContent: DeviceAndAppInfoRow {
                objectName: "hubDeviceInfoRow"
                devInfoName: stageDeviceInteraction.handler.customName
                devInfoSerial: stageDeviceInteraction.handler.safetyTag
                devInfoRange: stageDeviceInteraction.handler.activeRange
                devInfoConnState: stageDeviceInteraction.handler.isConnected ? 0 : 2
                devInfoUser: stageDeviceInteraction.userKind
            }
            drawerVisible: true
            drawerContent: DeviceAndAppInfo {
                objectName: "hubDeviceInfo"
                devName: stageDeviceInteraction.handler.customName
                safetyTag: stageDeviceInteraction.handler.safetyTag
                activeRange: stageDeviceInteraction.handler.activeRange
                connectionState: stageDeviceInteraction.handler.isConnected ? "Connected" : "Disconnected"
                errorCounter: stageDeviceInteraction.handler.communicationErrorCount
                userRoles: stageDeviceInteraction.handler.userEffectiveRoles
            }

            onBackButtonClicked: {
                if (stackNavigation.canGoBackward)
                    stackNavigation.goBackward()
                else
                    stageDeviceInteraction.leave()
            }
            onForwardButtonClicked: {
                if (stackNavigation.canGoForward)
                    stackNavigation.goForward()
            }
        }
    }

    StackViewNavigation {
        id: stackNavigation
        objectName: "deviceInteractionStack"
        anchors.fill: parent
        initialItem: CustomPage {
            objectName: "deviceOverviewPage"
            title: qsTrId("screen_title_device_status")
        }
    }

    HubSessionDialogs { id: hubSessionDialogs; hub: stageDeviceInteraction }
}

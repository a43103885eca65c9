import QtQuick
import Handler.RecentDevices 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/navigation"

// The "Device history" tab: the devices of the local history, their stored entries and the
// viewers of those entries, without a connected device. This form holds the members the main
// stage uses; the history screens fill it in.
BaseStage {
    id: stageRecentDevices

    readonly property alias stack: stackNavigation
    readonly property alias handler: recentDevicesHandler

    objectName: "stageRecentDevices"
    title: stackNavigation.currentItem ? stackNavigation.currentItem.title : ""
    isActive: stackNavigation.depth > 1
    titleComponent: stackNavigation.currentItem && stackNavigation.currentItem.titleComponent
                    ? stackNavigation.currentItem.titleComponent : ownTitle

    RecentDevicesHandler {
        id: recentDevicesHandler
        objectName: "recentDevicesHandler"
    }

    Component {
        id: ownTitle

        TitleRow {
            objectName: "recentDevicesTitleRow"
            titleText: stageRecentDevices.title
            subTitleText: stackNavigation.currentItem ? stackNavigation.currentItem.subTitle : ""
            backButtonVisible: stageRecentDevices.isActive
            forwardButtonVisible: stackNavigation.canGoForward

            onBackButtonClicked: {
                if (stackNavigation.canGoBackward)
                    stackNavigation.goBackward()
            }
            onForwardButtonClicked: {
                if (stackNavigation.canGoForward)
                    stackNavigation.goForward()
            }
        }
    }

    StackViewNavigation {
        id: stackNavigation
        objectName: "recentDevicesStack"
        anchors.fill: parent
        initialItem: CustomPage {
            objectName: "historySelectDevicePage"
            title: qsTrId("screen_title_history_select_device")
        }
    }
}

import QtQuick
import Handler.FirmwareUpdate 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/navigation"

// The firmware update of one device, pushed onto the connection stage's stack by the main
// stage, which then calls handler.init(task) and, once the handler is initialised,
// handler.startUpdate(). This form holds the members the main stage uses; the update screens
// fill it in.
BaseStage {
    id: stageFirmwareUpdate

    // A stage that opens the update may hand it another handler object (tests do).
    property QtObject handler: firmwareUpdateHandler
    readonly property alias stack: stackNavigation

    objectName: "stageFirmwareUpdate"
    title: qsTrId("screen_title_firmware_update")
    subTitle: stackNavigation.currentItem ? stackNavigation.currentItem.subTitle : ""
    isActive: stackNavigation.depth > 0
    titleComponent: ownTitle

    FirmwareUpdateHandler {
        id: firmwareUpdateHandler
        objectName: "firmwareUpdateHandler"
    }

    Component {
        id: ownTitle

        TitleRow {
            objectName: "firmwareUpdateTitleRow"
            titleText: stageFirmwareUpdate.title
            subTitleText: stageFirmwareUpdate.subTitle
            backButtonVisible: stackNavigation.canGoBackward || stageFirmwareUpdate.canGoBackward
            forwardButtonVisible: stackNavigation.canGoForward

            onBackButtonClicked: {
                if (stackNavigation.canGoBackward)
                    stackNavigation.goBackward()
                else
                    stageFirmwareUpdate.goBackward()
            }
            onForwardButtonClicked: {
                if (stackNavigation.canGoForward)
                    stackNavigation.goForward()
            }
        }
    }

    StackViewNavigation {
        id: stackNavigation
        objectName: "firmwareUpdateStack"
        anchors.fill: parent
        initialItem: CustomPage {
            objectName: "firmwareUpdateStartPage"
            title: stageFirmwareUpdate.title
        }
    }
}

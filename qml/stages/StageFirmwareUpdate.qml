import QtQuick
import Kivo.Style
import Handler.FirmwareUpdate 1.0
import Handler.Task 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/navigation"
import "qrc:/screens"
import "../scripts/page_creation.js" as PageCreation

// The firmware update of one device, pushed onto the connection stage's stack by the main
// stage, which then calls handler.init(task) and, once the handler is initialised,
// handler.startUpdate(). The handler's tasks push the step screen of each kind of firmware
// and end the stage; a preparation that fails leaves its message on the empty stage, which
// the user leaves with the back button. Leaving destroys the stage and its handler, whose
// worker then ends any wait.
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

    // A step screen whose inputs follow the handler (name -> function).
    function pushPage(component, bindings) {
        const page = PageCreation.create(component, stageFirmwareUpdate, {}, bindings)
        if (!page) {
            console.warn("StageFirmwareUpdate: a page could not be created:", component.errorString())
            return null
        }
        page.width = Qt.binding(function() { return stackNavigation.width })
        page.height = Qt.binding(function() { return stackNavigation.height })
        stackNavigation.push(page)
        page.finished.connect(function() { stageFirmwareUpdate.handler.nextStep() })
        return page
    }

    function handleTask(task) {
        const h = handler
        switch (task.type) {
        case Task.FIRMWARE_UPDATE_DS:
            pushPage(screenDS, {
                hasBLE: function() { return h.hasBLE },
                wantedDSVersion: function() { return h.versionDSwanted },
                newDSVersion: function() { return h.versionDScurrent },
                updateStep: function() { return h.updateStepDS },
                successStep: function() { return h.successStepDS },
                activeStep: function() { return h.activeStepDS },
                uploadProgress: function() { return h.uploadProgress },
                safetyUpdateWithheld: function() { return h.safetyUpdateWithheld === true }
            })
            break
        case Task.FIRMWARE_UPDATE_FM:
            pushPage(screenFM, {
                wantedFMVersion: function() { return h.versionFMwanted },
                newFMVersion: function() { return h.versionFMcurrent },
                updateStep: function() { return h.updateStepFM },
                successStep: function() { return h.successStepFM },
                activeStep: function() { return h.activeStepFM },
                uploadProgress: function() { return h.uploadProgress },
                wrongFMConnected: function() { return h.wrongFMConnected },
                processorsDiffer: function() { return h.safetyProcessorsDiffer === true }
            })
            break
        case Task.FIRMWARE_UPDATE_FINISH:
            if (canGoBackward)
                goBackward()
            break
        default:
            break
        }
    }

    FirmwareUpdateHandler {
        id: firmwareUpdateHandler
        objectName: "firmwareUpdateHandler"
    }

    Connections {
        target: stageFirmwareUpdate.handler
        ignoreUnknownSignals: true
        function onNextTask(task) { stageFirmwareUpdate.handleTask(task) }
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
        enabled: !stageFirmwareUpdate.handler || !stageFirmwareUpdate.handler.isBusy
        initialItem: CustomPage {
            objectName: "firmwareUpdateStartPage"
            title: stageFirmwareUpdate.title

            // Why the update could not start (the handler names it by translation id); the
            // back button leads out.
            TextPrimary {
                readonly property QtObject h: stageFirmwareUpdate.handler
                readonly property string reasonId: h ? (h.taskMessage || "") : ""
                objectName: "firmwarePreparationMessage"
                anchors.centerIn: parent
                width: parent.width - 4 * AppStyle.standardMargin
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                visible: h !== null && h.isBusy === false && h.taskSucceeded === false && reasonId !== ""
                text: reasonId !== "" ? qsTrId(reasonId) : ""
            }
        }
    }

    CustomBusyIndicator {
        objectName: "firmwareBusyIndicator"
        readonly property QtObject h: stageFirmwareUpdate.handler
        anchors.centerIn: parent
        running: h ? h.isBusy === true : false
    }

    Component { id: screenDS; ScreenFirmwareUpdateDS {} }
    Component { id: screenFM; ScreenFirmwareUpdateFM {} }
}

import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/navigation"
import "qrc:/screens"

// One setup of the connected device (automatic or expert) on the hub's stack. It hosts the
// setup screen, which owns its handler and pushes its further pages onto this stage's stack;
// the stage shows the device in its title row, blocks the pages while the handler works,
// shows the handler's errors and tells the hub when the setup is over.
BaseStage {
    id: stageDeviceSetup

    property var handler: null
    property var initializingTask: null
    property string customName: ""
    property int activeRange: 0
    property int numberOfRanges: 0
    property bool userIsSafetyExpert: false
    property bool hasHarmonicDetection: false
    property bool hasThresholds: false
    property bool hasUVFilter: false
    property bool hasIRFilter: false
    property string safetyTag: ""
    property int userType: 0
    property real userRoles: 0
    readonly property alias stack: stackNavigation
    readonly property alias errorDialog: errorDialog
    readonly property alias busyIndicator: busyIndicator
    // Set when the setup's handler did not take the task: the stage then explains that it
    // could not start, and its back button leads back into the hub.
    property string startFailure: ""
    // The setup screens to host (tests hand in ones with handlers of their own).
    property Component expertSetupComponent: screenExpertSetup
    property Component autoSetupComponent: screenAutomaticSetup

    signal requestLogin()
    signal finished()

    // The automatic setup pushes its further pages (measurements, result, write) onto this
    // stage's stack; the FFDT editor opens once a login made the user a safety expert.
    function startAutoSetup() {
        start(autoSetupComponent, {
            activeRange: activeRange
        }, function(screen) {
            screen.canEditFFDT = Qt.binding(function() { return stageDeviceSetup.userIsSafetyExpert })
            screen.requestLogin.connect(stageDeviceSetup.requestLogin)
            screen.finished.connect(stageDeviceSetup.finished)
        })
    }

    function startExpertSetup() {
        start(expertSetupComponent, {
            currentRange: activeRange,
            numberOfRanges: numberOfRanges,
            enableKivoTime: userIsSafetyExpert,
            enableHarmonicDetection: userIsSafetyExpert,
            enableFFDT: userIsSafetyExpert,
            showHarmonicDetection: hasHarmonicDetection,
            showUV: hasUVFilter,
            showIR: hasIRFilter,
            showThreshold: hasThresholds
        }, function(screen) {
            screen.finished.connect(stageDeviceSetup.finished)
            screen.close.connect(stageDeviceSetup.finished)
        })
    }

    // The screen is pushed only once its handler took the task; otherwise it goes again.
    function start(component, inputs, wire) {
        const properties = Object.assign({
            width: stackNavigation.width,
            height: stackNavigation.height,
            stage: stageDeviceSetup,
            stack: stackNavigation
        }, inputs)
        const screen = component.createObject(stageDeviceSetup, properties)
        if (!screen) {
            startFailure = qsTrId("label_setup_not_started")
            return
        }
        screen.error.connect(showError)
        wire(screen)
        let reason = ""
        try {
            screen.handler.init(initializingTask)
        } catch (failure) {
            reason = String(failure)
        }
        if (!screen.handler.isInitialized) {
            if (reason === "")
                reason = screen.handler.workerError
            startFailure = qsTrId("label_setup_not_started") + (reason !== "" ? "\n" + reason : "")
            screen.destroy()
            return
        }
        startFailure = ""
        handler = screen.handler
        stackNavigation.push(screen)
    }

    function showError(text) {
        if (text === "")
            return
        errorDialog.errorText = text
        errorDialog.open()
    }

    function navigateBack() {
        if (stackNavigation.canGoBackward)
            stackNavigation.goBackward()
        else if (canGoBackward)
            goBackward()
    }

    function navigateForward() {
        if (stackNavigation.canGoForward)
            stackNavigation.goForward()
    }

    objectName: "stageDeviceSetup"
    title: stackNavigation.currentItem ? stackNavigation.currentItem.title : ""
    subTitle: stackNavigation.currentItem ? stackNavigation.currentItem.subTitle : ""
    isActive: stackNavigation.depth > 1
    titleComponent: stackNavigation.currentItem && stackNavigation.currentItem.titleComponent
                    ? stackNavigation.currentItem.titleComponent : ownTitle

    Keys.onBackPressed: function(event) {
        event.accepted = isActive
        if (isActive)
            navigateBack()
    }

    Component {
        id: ownTitle

        TitleRow {
            readonly property bool closesOnBack: stackNavigation.currentItem ? stackNavigation.currentItem.backButtonCloses === true : false

            objectName: "deviceSetupTitleRow"
            titleText: stageDeviceSetup.title
            subTitleText: stageDeviceSetup.subTitle
            backButtonVisible: stackNavigation.canGoBackward || stageDeviceSetup.canGoBackward
            backButtonIconSource: closesOnBack ? "qrc:/img/close.svg" : backButtonDefaultIconSource
            forwardButtonVisible: stackNavigation.canGoForward
            devInfoAreaVisible: true
            devInfoAreaContent: DeviceAndAppInfoRow {
                objectName: "setupDeviceInfoRow"
                devInfoName: stageDeviceSetup.customName
                devInfoSerial: stageDeviceSetup.safetyTag
                devInfoRange: stageDeviceSetup.activeRange
                devInfoConnState: 0
                devInfoUser: stageDeviceSetup.userType
            }
            drawerVisible: true
            drawerContent: DeviceAndAppInfo {
                objectName: "setupDeviceInfo"
                devName: stageDeviceSetup.customName
                safetyTag: stageDeviceSetup.safetyTag
                activeRange: stageDeviceSetup.activeRange
                userRoles: stageDeviceSetup.userRoles
            }

            onBackButtonClicked: stageDeviceSetup.navigateBack()
            onForwardButtonClicked: stageDeviceSetup.navigateForward()
        }
    }

    Component {
        id: screenExpertSetup
        ScreenExpertSetup {}
    }

    Component {
        id: screenAutomaticSetup
        ScreenAutomaticSetup {}
    }

    StackViewNavigation {
        id: stackNavigation
        objectName: "deviceSetupStack"
        anchors.fill: parent
        enabled: !stageDeviceSetup.handler || !stageDeviceSetup.handler.isBusy
    }

    TextPrimary {
        objectName: "setupStartFailure"
        anchors.centerIn: parent
        width: parent.width - 2 * AppStyle.standardMargin
        visible: stageDeviceSetup.startFailure !== ""
        text: stageDeviceSetup.startFailure
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
    }

    CustomBusyIndicator {
        id: busyIndicator
        objectName: "deviceSetupBusyIndicator"
        anchors.centerIn: parent
        running: stageDeviceSetup.handler ? stageDeviceSetup.handler.isBusy : false
        progress: stageDeviceSetup.handler ? stageDeviceSetup.handler.progress : 0
        showProgress: stageDeviceSetup.handler ? stageDeviceSetup.handler.hasProgress : false
    }

    CustomDialog {
        id: errorDialog

        property string errorText: ""

        objectName: "deviceSetupErrorDialog"
        dialogTitle: qsTrId("dialog_title_error")
        heightPercent: 40

        TextPrimary {
            objectName: "deviceSetupErrorText"
            width: parent.width
            text: errorDialog.errorText
            wrapMode: Text.WordWrap
        }
    }
}

import QtQuick
import QtQuick.Controls
import Qt.labs.settings
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/dialogs"
import "qrc:/screens"
import "../scripts/page_creation.js" as PageCreation

// The outermost stage: the "Connect" and "Device history" tabs, the main menu in a side
// drawer, the title row of whichever stage is in front, the licence agreement at first start,
// and the device-interaction hub and firmware-update stage on the connection stage's stack.
// It keeps the selections that persist between runs (language, developer tools, interface).
BaseStage {
    id: stageMain

    // The stages opened on the connection stack are made from these; tests hand in their own.
    property Component hubStageFactory: deviceInteractionStageComponent
    property Component firmwareUpdateStageFactory: firmwareUpdateStageComponent
    readonly property bool developerExtensions: mainArguments.developerExtensions === true
    readonly property alias connectionStage: stageConnection

    // The user declined the licence agreement: the program ends.
    signal exitRequested()

    // Called once by the main window after the interface has loaded.
    function init() {
        if (agreedEulaVersion() < licenseDialog.eulaVersion)
            licenseDialog.open()
        if (developerExtensions)
            preReleaseWarning.open()
    }

    // The licence version the user agreed to, 0 when none. Read and written by key, so that a
    // run that ends without an agreement leaves nothing in the store.
    function agreedEulaVersion() {
        const stored = Number(agreements.value("agreedToEULAVersion", 0))
        return isNaN(stored) ? 0 : stored
    }

    // The nested stages belong to the connection stage, so they go with it (and their session
    // dialogs with them) even while on its stack.
    function openDeviceInteraction(task) {
        const stack = stageConnection.stack
        const hub = PageCreation.create(hubStageFactory, stageConnection, {}, {
            width: function() { return stack.width },
            height: function() { return stack.height },
            enableDeveloperInfo: function() { return mainMenu.enableDevTools && stageMain.developerExtensions },
            canGoBackward: function() { return stack.canGoBackward }
        })
        if (!hub) {
            console.warn("StageMain: the device-interaction hub could not be created")
            return
        }
        hub.goBackward.connect(leaveConnectionStackPage)
        hub.doFirmwareUpdate.connect(openFirmwareUpdate)
        hub.connectionCancelled.connect(connectionCancelledDialog.open)
        stack.push(hub)
        hub.handler.init(task)
    }

    function openFirmwareUpdate(task) {
        const stack = stageConnection.stack
        const update = PageCreation.create(firmwareUpdateStageFactory, stageConnection, {}, {
            width: function() { return stack.width },
            height: function() { return stack.height },
            canGoBackward: function() { return stack.canGoBackward }
        })
        if (!update) {
            console.warn("StageMain: the firmware-update stage could not be created")
            return
        }
        update.goBackward.connect(leaveConnectionStackPage)
        stack.push(update)
        update.handler.init(task)
        if (update.handler.isInitialized) {
            update.handler.startUpdate()
        } else {
            stack.pop()
            stack.clearHistory()
            update.destroy()
        }
    }

    // The hub or the update stage is left: it goes into the forward history and is destroyed
    // from there, so "forward" can never reach it again.
    function leaveConnectionStackPage() {
        stageConnection.stack.goBackward()
        stageConnection.stack.clearHistory()
    }

    objectName: "stageMain"
    isActive: !stageConnection.isActive && !stageRecentDevices.isActive
    titleComponent: componentMainTitle

    // Persistent selections of the interface.
    Settings {
        id: savedSelections
        category: "SavedSelections"
        property alias showDeveloperOptions: mainMenu.enableDevTools
        property alias selectedLanguage: mainMenu.selectedLanguage
        property int lastSelectedInterface: -1
    }

    Settings {
        id: agreements
        category: "Agreements"
    }

    Connections {
        target: mainMenu
        function onSelectedLanguageChanged() { Translator.loadTranslation(mainMenu.selectedLanguage) }
        function onMenuButtonClick() { mainMenuDrawer.close() }
        function onShowEula() {
            licenseDialog.showForInfo = true
            licenseDialog.open()
        }
    }

    Connections {
        target: stageConnection
        function onSelectedInterfaceChanged() { savedSelections.lastSelectedInterface = stageConnection.selectedInterface }
        function onOpenDeviceInteraction(task) { stageMain.openDeviceInteraction(task) }
    }

    header: Loader {
        id: titleLoader
        objectName: "titleLoader"
        width: stageMain.width
        sourceComponent: stageConnection.isActive ? stageConnection.titleComponent
                       : stageRecentDevices.isActive ? stageRecentDevices.titleComponent
                       : stageMain.titleComponent
    }

    Component {
        id: componentMainTitle

        TitleRow {
            readonly property BaseStage currentTabStage: mainSwipe.currentItem

            objectName: "mainTitleRow"
            titleText: currentTabStage ? currentTabStage.title : ""
            backButtonVisible: false
            menuButtonVisible: true
            forwardButtonVisible: currentTabStage ? currentTabStage.canGoForward : false
            onMenuButtonClicked: mainMenuDrawer.open()
        }
    }

    CustomPage {
        id: innerPage
        objectName: "mainInnerPage"
        anchors.fill: parent

        footer: CustomTabBar {
            id: mainTabBar
            objectName: "mainTabBar"
            width: innerPage.width
            position: TabBar.Footer
            visible: stageMain.isActive
            currentIndex: mainSwipe.currentIndex

            CustomTabButton {
                objectName: "tabButtonConnect"
                icon.source: "qrc:/img/connect.svg"
                text: qsTrId("tab_button_connect")
            }
            CustomTabButton {
                objectName: "tabButtonDeviceHistory"
                icon.source: "qrc:/img/data_history.svg"
                text: qsTrId("tab_button_saved_device_data")
            }
        }

        SwipeView {
            id: mainSwipe
            objectName: "mainSwipe"
            anchors.fill: parent
            interactive: stageMain.isActive
            currentIndex: mainTabBar.currentIndex
            clip: true

            StageConnection {
                id: stageConnection
                showDevOptions: mainMenu.enableDevTools && stageMain.developerExtensions
            }

            StageRecentDevices {
                id: stageRecentDevices
            }
        }
    }

    Drawer {
        id: mainMenuDrawer
        objectName: "mainMenuDrawer"
        width: stageMain.width * 3 / 4
        height: stageMain.height

        ScreenMainMenu {
            id: mainMenu
            objectName: "mainMenu"
            anchors.fill: parent
        }
    }

    DialogEULA {
        id: licenseDialog
        objectName: "licenseDialog"
        heightPercent: 95
        showForInfo: false

        onAccepted: {
            if (!showForInfo)
                agreements.setValue("agreedToEULAVersion", eulaVersion)
        }
        onRejected: {
            if (!showForInfo)
                stageMain.exitRequested()
        }
    }

    CustomPopup {
        id: preReleaseWarning
        objectName: "preReleaseWarning"
        anchors.centerIn: parent
        width: stageMain.width * 0.8
        height: stageMain.height * 0.5

        Text {
            objectName: "preReleaseText"
            anchors.fill: parent
            anchors.margins: 10
            textFormat: Text.RichText
            font.pixelSize: 16
            color: "red"
            wrapMode: Text.WordWrap
            verticalAlignment: Text.AlignVCenter
            text: "<h2>This is a pre-release!</h2><br><ul>"
                  + "<li>It will only work with '" + mainArguments.pkiName + "' devices.</li>"
                  + "<li>It is not finished.</li>"
                  + "<li>Things might not work as expected.</li></ul>"
        }
    }

    CustomDialog {
        id: connectErrorDialog
        objectName: "connectErrorDialog"
        dialogTitle: qsTrId("dialog_title_connection_error")

        Column {
            anchors.fill: parent
            spacing: AppStyle.standardMargin

            ColoredImage {
                anchors.horizontalCenter: parent.horizontalCenter
                width: connectErrorDialog.width * 0.2
                height: width
                source: "qrc:/img/emoji_sad.svg"
                color: AppStyle.colorBad
            }

            TextPrimary {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: qsTrId("text_connection_failed")
            }
        }
    }

    // The user cancelled a connection in the hub: its session is closed and the device list
    // shows again.
    CustomDialog {
        id: connectionCancelledDialog
        objectName: "connectionCancelledDialog"
        dialogTitle: qsTrId("dialog_title_connection_cancelled")
        heightPercent: 40

        TextPrimary {
            objectName: "connectionCancelledText"
            width: connectionCancelledDialog.availableWidth
            wrapMode: Text.WordWrap
            text: qsTrId("text_connection_cancelled")
        }
    }

    Component {
        id: deviceInteractionStageComponent
        StageDeviceInteraction {}
    }

    Component {
        id: firmwareUpdateStageComponent
        StageFirmwareUpdate {}
    }
}

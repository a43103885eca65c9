import QtQuick
import QtQuick.Controls
import Handler.DeviceInteraction 1.0
import Handler.Task 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/navigation"
import "qrc:/screens"
import "../scripts/translation.js" as Translation
import "../scripts/page_creation.js" as PageCreation

// The device-interaction hub of one connected session, pushed onto the connection stage's
// stack by the main stage, which then calls handler.init(task). Its first page carries the
// Setup, Status, Visualize and Maintenance tabs; every further page is created here when the
// handler announces it with nextTask, and wired to the handler. The hub is left once the
// handler reports the session closed.
BaseStage {
    id: stageDeviceInteraction

    // A stage that opens the hub may hand it another handler object (tests do).
    property QtObject handler: deviceInteractionHandler
    property bool enableDeveloperInfo: false
    readonly property alias stack: stackNavigation
    // The logged-in user's kind as the device strip pictures it: 4 manufacturer, 3 security
    // admin, 2 safety expert, 1 technician, 0 anyone else.
    readonly property int userType: !handler ? 0
        : handler.userIsManufacturer ? 4
        : handler.userIsSecurityAdmin ? 3
        : handler.userIsSafetyExpert ? 2
        : handler.userIsTechnician ? 1 : 0
    // The forward button switches the user on the tab page and on pages that ask for it.
    readonly property bool showSwitchUserButton: stackNavigation.depth <= 1
        || (stackNavigation.currentItem !== null && stackNavigation.currentItem.showUserMenu === true)
    readonly property alias currentTab: tabSwipe.currentIndex
    readonly property alias statusPage: statusScreen

    // The session's dialogs (credentials, user menu, connection loss, first connect, repair
    // confirmation). The object offers openUserMenu(), openUserMenuForSetup(operation),
    // openUserMenuForFirmwareUpdate(operation) and openRepairConfirmation().
    property QtObject sessionDialogs: hubSessionDialogs

    // Emitted after the device has been disconnected for a firmware update, right after
    // goBackward().
    signal doFirmwareUpdate(var updateTask)
    // Emitted as the hub is left because the user cancelled the connection (the session is
    // closed by then), right before goBackward(): the stage below says so.
    signal connectionCancelled()

    // The user asked to disconnect: the session closes, or does so once the page in front has
    // gone (the plot page first offers its unsaved recording for saving). Off again when that
    // page stays (its save failed): the user decides anew.
    property bool disconnectRequested: false

    // The user leaves the hub: the session is closed and the leave watcher takes the hub off
    // once the handler reports it closed. A hub whose session never started has nothing to
    // close and goes at once. A page that guards what it holds (beforeLeave) is asked first;
    // the disconnect follows once it has gone.
    function leave() {
        if (!handler || !handler.isInitialized) {
            if (canGoBackward)
                goBackward()
            return
        }
        if (disconnectRequested)
            return
        disconnectRequested = true
        if (stackNavigation.depth > 1 && !stackNavigation.mayLeave(stackNavigation.currentItem))
            return
        handler.disconnect()
    }

    // The page in front has gone: a disconnect that waited for it goes on.
    function pageLeft() {
        if (disconnectRequested && handler && handler.isInitialized)
            handler.disconnect()
    }

    function navigateBack() {
        if (stackNavigation.depth <= 1)
            leave()
        else if (stackNavigation.canGoBackward)
            stackNavigation.goBackward()
        else if (canGoBackward)
            goBackward()
    }

    function navigateForward() {
        if (showSwitchUserButton)
            openUserMenu()
        else if (stackNavigation.canGoForward)
            stackNavigation.goForward()
    }

    function withSessionDialogs(action) {
        if (sessionDialogs)
            action(sessionDialogs)
        else
            console.log("StageDeviceInteraction: the session dialogs are not in place")
    }

    function openUserMenu() {
        withSessionDialogs(function(dialogs) { dialogs.openUserMenu() })
    }

    // A page needs a role first: the operation runs once the user has logged in.
    function requestLogin(postLoginOperation) {
        withSessionDialogs(function(dialogs) { dialogs.openUserMenuForSetup(postLoginOperation) })
    }

    function requestFirmwareUpdate() {
        if ((handler.userIsSecurityAdmin || handler.userIsManufacturer) && handler.userCanDoFirmwareUpdate)
            handler.firmwareUpdate()
        else
            withSessionDialogs(function(dialogs) {
                dialogs.openUserMenuForFirmwareUpdate(function() { stageDeviceInteraction.handler.firmwareUpdate() })
            })
    }

    function openRepairConfirmation() {
        withSessionDialogs(function(dialogs) { dialogs.openRepairConfirmation() })
    }

    // Goes back one page and destroys the pages that forward could reach.
    function backAndClear() {
        stackNavigation.goBackward()
        stackNavigation.clearHistory()
    }

    // Creates a page with plain values and inputs that follow their bindings (name -> function).
    function createPage(component, values, bindings) {
        const page = PageCreation.create(component, stageDeviceInteraction, values, bindings)
        if (!page)
            console.warn("StageDeviceInteraction: a page could not be created:", component.errorString())
        return page
    }

    function showPage(page) {
        page.width = Qt.binding(function() { return stackNavigation.width })
        page.height = Qt.binding(function() { return stackNavigation.height })
        stackNavigation.push(page)
    }

    function pushPage(component, values, bindings) {
        const page = createPage(component, values, bindings)
        if (page)
            showPage(page)
        return page
    }

    // The handler's signals wired to the pages: each link is undone when its page goes, and
    // those still open when the stage goes, before the stage's handler does, so no page ever
    // reaches a handler that is gone.
    property var pageLinks: []

    function linkPage(page, signal, slot) {
        const link = {
            open: true,
            // Reaches nothing of the stage: a page may go after it.
            close: function() {
                if (!link.open)
                    return
                link.open = false
                signal.disconnect(slot)
            }
        }
        signal.connect(slot)
        pageLinks = pageLinks.filter(function(other) { return other.open }).concat([link])
        page.Component.destruction.connect(link.close)
    }

    Component.onDestruction: {
        const links = pageLinks
        pageLinks = []
        for (const link of links)
            link.close()
    }

    function handleTask(task) {
        const h = handler
        let page = null
        switch (task.type) {
        case Task.SELECT_SETTINGS_SOURCE:
            page = pushPage(screenSelectSettingsSource, {}, {
                canDoSetup: function() { return h.userIsTechnician || h.userIsSafetyExpert },
                numberOfRanges: function() { return h.numberOfRanges },
                showDevelopmentParams: function() { return stageDeviceInteraction.enableDeveloperInfo }
            })
            if (page) {
                page.openLogin.connect(requestLogin)
                page.exportToHistory.connect(function(comment, groups, reportFileName) { h.saveAllSettings(comment, groups, reportFileName) })
                page.importFromHistory.connect(function() { h.selectSavedDeviceDataAsSource() })
            }
            break
        case Task.SELECT_SAVED_DEVICE_DATA:
            page = pushPage(screenHistorySelectDevice, { model: h.historyListModel() })
            if (page)
                page.showEntry.connect(function(uuid) { h.loadSavedParameterList(uuid) })
            break
        case Task.HISTORY_LIST_DEVICE_DATA:
            page = pushPage(screenHistorySelectEntry, { model: h.parameterSetListModel() })
            if (page)
                page.showParameterEntry.connect(function(uuid) { h.loadSavedParameter(uuid) })
            break
        case Task.SELECT_AUTOMATIC_SETUP:
        case Task.SELECT_EXPERT_SETUP:
            page = pushPage(stageDeviceSetup, {
                initializingTask: task
            }, {
                customName: function() { return h.customName },
                activeRange: function() { return h.activeRange },
                numberOfRanges: function() { return h.numberOfRanges },
                userIsSafetyExpert: function() { return h.userIsSafetyExpert },
                hasHarmonicDetection: function() { return h.hasHarmonicDetection },
                hasThresholds: function() { return h.hasThresholds },
                hasUVFilter: function() { return h.hasUVFilter },
                hasIRFilter: function() { return h.hasIRFilter },
                safetyTag: function() { return h.safetyTag },
                userType: function() { return stageDeviceInteraction.userType },
                userRoles: function() { return h.userEffectiveRoles },
                canGoBackward: function() { return stackNavigation.canGoBackward }
            })
            if (page) {
                page.goBackward.connect(function() { stackNavigation.goBackward() })
                page.requestLogin.connect(function() { requestLogin(function() {}) })
                page.finished.connect(backAndClear)
                if (task.type === Task.SELECT_AUTOMATIC_SETUP)
                    page.startAutoSetup()
                else
                    page.startExpertSetup()
            }
            break
        case Task.APPROVE_SETTINGS:
            page = pushPage(screenTransmissionDataSelection, {
                selectButtonText: qsTrId("button_transmit"),
                listModel: h.parameterListModel()
            })
            if (page)
                page.transmitData.connect(function(uuid) { h.restoreSettingsFrom(uuid) })
            break
        case Task.WRITE_SETTINGS:
            page = pushPage(screenUnlockAndWrite, {
                showWriteProgress: true,
                showReadProgress: true
            }, {
                writeProgress: function() { return h.transferProgress },
                readProgress: function() { return h.readbackProgress },
                checkSumWritten: function() { return h.checkSumCalc },
                checkSumRead: function() { return h.checkSumRead }
            })
            if (page) {
                const writePage = page
                const onResult = function(success) {
                    console.log("StageDeviceInteraction: parameter transfer", success ? "succeeded" : "failed")
                    if (!success)
                        writePage.showErrorMessage(h.parameterTransferError)
                }
                linkPage(writePage, h.parameterTransferResult, onResult)
                writePage.canceled.connect(backAndClear)
                writePage.finished.connect(function() { stackNavigation.clear() })
            }
            break
        case Task.PLOT_DATA:
            page = pushPage(screenPlotData, {
                backButtonCloses: true,
                plotVariables: h.plotVariables
            }, {
                isRecording: function() { return h.isRecording },
                hasUnsavedRecording: function() { return h.hasUnsavedRecording },
                stopReason: function() { return h.recordingEndReason },
                valuesStale: function() { return h.plotValuesStale }
            })
            if (page) {
                const plotPage = page
                const onData = function(time, values, minimums, maximums) { plotPage.addData(time, values, minimums, maximums) }
                const onSaved = function(success) {
                    // A failed save keeps the page, and with it the session: the user decides again.
                    if (!success)
                        stageDeviceInteraction.disconnectRequested = false
                    plotPage.savingFinished(success)
                }
                linkPage(plotPage, h.replyPlotData, onData)
                linkPage(plotPage, h.recordingIsSaved, onSaved)
                plotPage.startRecording.connect(function() { h.startRecording() })
                plotPage.stopRecording.connect(function() { h.stopRecording() })
                plotPage.dataRequested.connect(function(from, to, pointsPerSecond) { h.requestPlotData(from, to, pointsPerSecond) })
                plotPage.saveData.connect(function(name) { h.savePlotData(name) })
                plotPage.discardData.connect(function() { h.cleaupRecording() })
                plotPage.exportData.connect(function(name) { h.exportPlotData(name) })
                plotPage.goBack.connect(function() {
                    h.cleaupRecording()
                    stackNavigation.clearHistory()
                    stageDeviceInteraction.pageLeft()
                })
            }
            break
        case Task.USER_PROFILE:
            page = pushPage(screenUserProfile, {}, {
                isUserAccount: function() { return h.userIsUserAccount },
                systemAccount: function() { return h.userSystemAccount },
                userName: function() { return h.userName },
                passwordExpiry: function() { return h.userPasswordExpiry },
                hasPassword: function() { return h.userHasPassword },
                passwordCheck: function() { return h.userPasswordError },
                passwordMinLength: function() { return h.userMinPasswordLength },
                passwordHasBeenChanged: function() { return h.userPasswordSetStatus === 1 },
                passwordChangeMessage: function() { return Translation.translatePasswordSetStatus(h.userPasswordSetStatus) },
                roles: function() { return h.userRoles }
            })
            if (page) {
                const profilePage = page
                const onStatus = function() { profilePage.showPasswordChangeMessage() }
                linkPage(profilePage, h.userPasswordChangeStatusChanged, onStatus)
                profilePage.checkPassword.connect(function(password, repeated) { h.checkUserPassword(password, repeated) })
                profilePage.newPassword.connect(function(password, repeated) {
                    if (!h.changeUserPassword(password, repeated))
                        profilePage.passwordNotSent()
                })
            }
            break
        case Task.DEVICE_SETTINGS:
            page = createDeviceSettingsPage(task)
            break
        case Task.USER_MANAGEMENT:
            page = pushPage(stageUserManagement, {}, {
                canGoBackward: function() { return stackNavigation.canGoBackward },
                customName: function() { return h.customName },
                activeRange: function() { return h.activeRange },
                safetyTag: function() { return h.safetyTag },
                userType: function() { return stageDeviceInteraction.userType },
                userRoles: function() { return h.userEffectiveRoles }
            })
            if (page) {
                page.goBackward.connect(function() { stackNavigation.goBackward() })
                page.close.connect(function() { stackNavigation.clearHistory() })
                page.handler.init(h.userManager())
            }
            break
        case Task.USER_MANAGEMENT_NON_SECURE:
            page = createAccessManagementPage(task)
            break
        case Task.AUDIT_LOG:
            // The handler keeps its model for its whole life.
            page = pushPage(screenAuditLog, { auditLogModel: h.auditLogModel })
            if (page) {
                page.updateAuditLog.connect(function() { h.updateAuditLog() })
                page.goBack.connect(function() { stackNavigation.clearHistory() })
                h.updateAuditLog()
            }
            break
        case Task.MESSAGE_LOG:
            h.messageLogModel.clear()
            h.readMessageLog()
            page = pushPage(screenMessageLog, { messageLogModel: h.messageLogModel })
            if (page) {
                page.updateMessageLog.connect(function() {
                    h.messageLogModel.clear()
                    h.readMessageLog()
                })
                page.exportMessageLog.connect(function(url) { h.exportMessageLog(url) })
                const logPage = page
                const onExported = function(success) { logPage.showExportResult(success) }
                linkPage(logPage, h.messageLogExported, onExported)
            }
            break
        case Task.FIRMWARE_UPDATE_SELECT_FILES:
            page = pushPage(screenFirmwareUpdateSelectFiles, {
                firmwareVersionNowDS: h.firmwareVersionDS(),
                firmwareVersionNowFM: h.firmwareVersionFM()
            }, {
                firmwareHasUpdateDS: function() { return h.firmwareInfoDS["hasUpdate"] === true },
                firmwareFileDS: function() { return h.firmwareInfoDS["file"] || "" },
                firmwareVersionUpdateDS: function() { return h.firmwareInfoDS["version"] || "" },
                firmwareHasUpdateFM: function() { return h.firmwareInfoFM["hasUpdate"] === true },
                firmwareFileFM: function() { return h.firmwareInfoFM["file"] || "" },
                firmwareVersionUpdateFM: function() { return h.firmwareInfoFM["version"] || "" }
            })
            if (page) {
                page.startUpdate.connect(function() { h.firmwareUpdateStart() })
                page.selectFiles.connect(function(files) { h.selectFirmwareUpdateFiles(files) })
                page.goBack.connect(function() { stackNavigation.clearHistory() })
            }
            break
        case Task.FIRMWARE_UPDATE:
            leaveWatcher.enabled = false
            firmwareWatcher.updateTask = task
            firmwareWatcher.enabled = true
            h.disconnect()
            break
        case Task.ORVAN_SERVICE_OPEN_AREA: {
            const low = []
            for (let i = 0; i < 8; ++i)
                low.push(task.lowTempLog(i))
            const high = []
            for (let j = 0; j < 18; ++j)
                high.push(task.highTempLog(j))
            page = pushPage(screenOrvanService, {
                lowTempDurations: low,
                highTempDurations: high,
                maximumTemperature: task.deviceTemperatureMax(),
                minimumTemperature: task.deviceTemperatureMin(),
                messageCountModel: task.messageCountModel()
            }, {
                isManufacturer: function() { return h.userIsManufacturer }
            })
            if (page) {
                page.resetTemperatureLog.connect(function() { h.resetTemperatureLog() })
                page.resetMessageCounter.connect(function() { h.resetMessageCounter() })
                page.resetSwitchCycles.connect(function() { h.resetSwitchCycles() })
                const servicePage = page
                const onResetFinished = function(reset, success) { servicePage.showResetOutcome(reset, success) }
                linkPage(servicePage, h.serviceResetFinished, onResetFinished)
            }
            break
        }
        default:
            console.warn("DeviceInteractionHandler: unhandled task", task.type, JSON.stringify(task))
        }
    }

    function reportSettingsScreen(page, shown) {
        if (handler && page && page.objectName === "screenDeviceSettings")
            handler.deviceSettingsScreenShown(shown)
    }

    function createDeviceSettingsPage(task) {
        const h = handler
        const page = createPage(screenDeviceSettings, {
            backButtonCloses: true
        }, {
            hasBluetooth: function() { return h.hasBLE },
            currentDeviceName: function() { return h.customName }
        })
        if (!page)
            return null
        // The output editors are made when numberOfOutputs is set, so their values go first.
        page.sensorType = task.sensorType()
        page.currentModbusAddress = task.modbusAddress()
        page.currentModbusComSettings = task.modbusComSettings()
        page.currentModbusTermination = task.modbusTermination()
        const outputs = task.numberOfOutputs()
        const typeCodes = [], rangeMins = [], rangeMaxs = [], errorCurrents = [], errorCurrentsEnabled = []
        for (let i = 0; i < outputs; ++i) {
            typeCodes.push(task.outputVariable(i))
            rangeMins.push(task.outputRangeMin(i))
            rangeMaxs.push(task.outputRangeMax(i))
            errorCurrents.push(task.outputErrorCurrent(i))
            errorCurrentsEnabled.push(task.outputErrorCurrentEnabled(i))
        }
        page.currentTypeCode = typeCodes
        page.currentSignalRangeMin = rangeMins
        page.currentSignalRangeMax = rangeMaxs
        page.currentErrorCurrent = errorCurrents
        page.currentErrorCurrentEnabled = errorCurrentsEnabled
        page.currentCurrentRange = task.currentRange()
        page.numberOfOutputs = outputs
        page.isInitialized = true

        page.bleRemovePairing.connect(function() { h.removeBlePairing() })
        page.requestDefaultValues.connect(function() { page.resetToDefaults(h.loadDefaultDeviceSettings()) })
        page.selectedModbusAddressChanged.connect(function() { h.setModbusAdress(page.selectedModbusAddress) })
        page.selectedModbusComSettingsChanged.connect(function() { h.setModbusComSettings(page.selectedModbusComSettings) })
        page.selectedModbusTerminationChanged.connect(function() { h.setModbusTermination(page.selectedModbusTermination) })
        page.selectedCurrentRangeChanged.connect(function() { h.setCurrentRange(page.selectedCurrentRange) })
        page.variableTypeCodeChanged.connect(function(index, typeCode) { h.setOutputVariable(index, typeCode) })
        page.signalRangeChanged.connect(function(index, rangeMin, rangeMax) { h.setSignalRange(index, rangeMin, rangeMax) })
        page.errorCurrentChanged.connect(function(index, errorCurrent) { h.setErrorCurrent(index, errorCurrent) })
        page.errorCurrentEnabledChanged.connect(function(index, enabled) { h.setErrorCurrentEnabled(index, enabled) })
        page.saveDeviceSettings.connect(function() {
            h.setCustomName(page.newDeviceName)
            h.saveDeviceSettings()
        })
        // Saved or refused, the page shows what the device holds now.
        linkPage(page, h.deviceSettingsSaveFinished, function(saved, deviceSettings) {
            page.showDeviceSettings(deviceSettings)
        })
        page.close.connect(backAndClear)
        showPage(page)
        return page
    }

    function createAccessManagementPage(task) {
        const h = handler
        const page = pushPage(screenUserManagementNonSecure, {
            technicianHasPassword: task.technicianHasPassword,
            safetyExpertHasPassword: task.safetyExpertHasPassword,
            protectTechnician: task.technicianIsProtected,
            protectSafetyExpert: task.safetyExpertIsProtected,
            bluetoothIsEnabled: task.bluetoothIsEnabled
        }, {
            hasBluetooth: function() { return h.hasBLE },
            passwordCheck: function() { return h.userPasswordError },
            passwordMinLength: function() { return h.userMinPasswordLength },
            passwordHasBeenChanged: function() { return h.userPasswordSetStatus === 1 },
            passwordChangeMessage: function() { return Translation.translatePasswordSetStatus(h.userPasswordSetStatus) }
        })
        if (!page)
            return null
        const onReset = function(success) {
            if (success)
                h.disconnect()
            else
                page.resetFailed()
        }
        const onSaved = function(success) {
            if (success)
                backAndClear()
            else
                page.saveFailed()
        }
        linkPage(page, h.accessSettingsReset, onReset)
        linkPage(page, h.nonSecureUserSettingsSaved, onSaved)
        page.checkPassword.connect(function(password, repeated) { h.checkUserPassword(password, repeated) })
        page.resetToDefaults.connect(function() { h.resetAccessSettings() })
        page.save.connect(function() {
            h.saveAccessSettings(page.protectTechnician, page.protectSafetyExpert, page.newPasswordTechnician,
                                 page.newPasswordSafetyExpert, page.newPasswordAdmin, page.bluetoothIsEnabled)
        })
        page.cancel.connect(function() { stackNavigation.goBackward() })
        page.goBack.connect(function() { stackNavigation.clearHistory() })
        return page
    }

    function refreshFirmwareVersions() {
        statusScreen.dsVersion = handler.firmwareVersionDS()
        statusScreen.bootloaderVersion = handler.firmwareVersionBootloader()
        statusScreen.fmVersion = handler.firmwareVersionFM()
    }

    objectName: "stageDeviceInteraction"
    title: stackNavigation.currentItem ? stackNavigation.currentItem.title : ""
    subTitle: stackNavigation.currentItem ? stackNavigation.currentItem.subTitle : ""
    isActive: stackNavigation.depth > 0
    enabled: handler !== null && !handler.isConnecting
    titleComponent: stackNavigation.currentItem && stackNavigation.currentItem.titleComponent
                    ? stackNavigation.currentItem.titleComponent : ownTitle

    Keys.onBackPressed: function(event) {
        event.accepted = isActive
        if (!isActive)
            return
        if (stackNavigation.canGoBackward)
            stackNavigation.goBackward()
        else if (canGoBackward)
            goBackward()
    }

    DeviceInteractionHandler {
        id: deviceInteractionHandler
        objectName: "deviceInteractionHandler"
    }

    Connections {
        target: stageDeviceInteraction.handler
        ignoreUnknownSignals: true

        function onNextTask(task) { stageDeviceInteraction.handleTask(task) }
        function onTaskInProgressChanged() {
            if (!stageDeviceInteraction.handler.taskInProgress)
                busyIndicator.showSuccess = true
        }
        // The session came up: a device that asks for it opens on the Status tab.
        function onIsInitializedChanged() {
            if (stageDeviceInteraction.handler.isInitialized && stageDeviceInteraction.handler.startAtStateTab !== 0)
                tabSwipe.setCurrentIndex(1)
        }
    }

    // Leaves the hub once the session is closed; a device not yet initialised keeps it.
    Connections {
        id: leaveWatcher
        target: stageDeviceInteraction.handler
        enabled: true

        property bool left: false

        function onIsConnectedChanged() {
            const h = stageDeviceInteraction.handler
            if (h.isConnected) {
                stageDeviceInteraction.refreshFirmwareVersions()
            } else if (h.isInitialized && !left) {
                left = true
                if (h.connectionCancelled)
                    stageDeviceInteraction.connectionCancelled()
                stageDeviceInteraction.goBackward()
            }
        }
    }

    // After a disconnect for a firmware update: leaves the hub, then hands the update on.
    Connections {
        id: firmwareWatcher
        target: stageDeviceInteraction.handler
        enabled: false

        property var updateTask: null

        function onIsConnectedChanged() {
            const h = stageDeviceInteraction.handler
            if (!h.isConnected && h.isInitialized) {
                enabled = false
                stageDeviceInteraction.goBackward()
                stageDeviceInteraction.doFirmwareUpdate(updateTask)
            }
        }
    }

    Component {
        id: ownTitle

        TitleRow {
            readonly property bool onFirstPage: stackNavigation.depth <= 1
            readonly property bool closesOnBack: stackNavigation.currentItem ? stackNavigation.currentItem.backButtonCloses === true : false
            readonly property QtObject hubHandler: stageDeviceInteraction.handler

            objectName: "deviceInteractionTitleRow"
            enabled: hubHandler !== null && !hubHandler.isConnecting && !hubHandler.isBusy
            titleText: stageDeviceInteraction.title
            subTitleText: stageDeviceInteraction.subTitle
            backButtonVisible: stackNavigation.canGoBackward || stageDeviceInteraction.canGoBackward
            backButtonIconSource: onFirstPage ? "qrc:/img/door.svg"
                                              : closesOnBack ? "qrc:/img/close.svg" : backButtonDefaultIconSource
            backButtonText: onFirstPage ? qsTrId("tool_button_disconnect") : backButtonDefaultText
            forwardButtonVisible: stackNavigation.canGoForward || stageDeviceInteraction.showSwitchUserButton
            forwardButtonIconSource: stageDeviceInteraction.showSwitchUserButton ? "qrc:/img/switch_user.svg" : forwardButtonDefaultIconSource
            forwardButtonText: stageDeviceInteraction.showSwitchUserButton ? qsTrId("label_switch_user") : forwardButtonDefaultText
            devInfoAreaVisible: true
            devInfoAreaContent: DeviceAndAppInfoRow {
                objectName: "hubDeviceInfoRow"
                devInfoName: stageDeviceInteraction.handler.customName
                devInfoSerial: stageDeviceInteraction.handler.safetyTag
                devInfoRange: stageDeviceInteraction.handler.activeRange
                devInfoConnState: stageDeviceInteraction.handler.isConnected ? 0 : 2
                devInfoUser: stageDeviceInteraction.userType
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

            onBackButtonClicked: stageDeviceInteraction.navigateBack()
            onForwardButtonClicked: stageDeviceInteraction.navigateForward()
        }
    }

    StackViewNavigation {
        id: stackNavigation
        objectName: "deviceInteractionStack"
        // The hub opens no second device-settings screen while one is in view.
        onPageEntered: function(page) { reportSettingsScreen(page, true) }
        onPageLeft: function(page) { reportSettingsScreen(page, false) }
        anchors.fill: parent
        enabled: !stageDeviceInteraction.handler || !stageDeviceInteraction.handler.isBusy

        initialItem: CustomPage {
            id: tabPage
            objectName: "hubTabPage"
            title: tabSwipe.currentItem ? tabSwipe.currentItem.title : ""

            footer: CustomTabBar {
                id: tabBar
                objectName: "hubTabBar"
                width: tabPage.width
                position: TabBar.Footer
                currentIndex: tabSwipe.currentIndex

                CustomTabButton {
                    objectName: "tabButtonSetup"
                    icon.source: "qrc:/img/setup.svg"
                    text: qsTrId("tab_button_setup")
                }
                CustomTabButton {
                    objectName: "tabButtonStatus"
                    icon.source: "qrc:/img/status.svg"
                    text: qsTrId("tab_button_status")
                    enabled: statusScreen.enabled
                }
                CustomTabButton {
                    objectName: "tabButtonVisualize"
                    icon.source: "qrc:/img/chart.svg"
                    text: qsTrId("tab_button_data_visualization")
                    enabled: plotSelectionScreen.enabled
                }
                CustomTabButton {
                    objectName: "tabButtonMaintenance"
                    icon.source: "qrc:/img/maintenance.svg"
                    text: qsTrId("tab_button_device_maintenance")
                }
            }

            SwipeView {
                id: tabSwipe
                objectName: "hubTabSwipe"
                anchors.fill: parent
                clip: true
                currentIndex: tabBar.currentIndex

                // Live state is polled only while the Status tab shows.
                onCurrentIndexChanged: {
                    const h = stageDeviceInteraction.handler
                    if (!h)
                        return
                    if (currentIndex === 1)
                        h.pollStatesStart()
                    else
                        h.pollStatesStop()
                }

                ScreenSetupStart {
                    id: setupScreen
                    readonly property QtObject h: stageDeviceInteraction.handler
                    hasAutoLearn: h.hasAutoLearn
                    canDoSetup: h.userIsTechnician || h.userIsSafetyExpert
                    canDoManagement: h.userIsSecurityAdmin
                    enableManagementFunctions: h.userCanLoginAsAdmin
                    showUserProfile: false
                    showAccessManagement: !h.isSecurityCertified
                    showUserManagement: h.isSecurityCertified
                    showDeveloperOptions: stageDeviceInteraction.enableDeveloperInfo

                    onOpenLogin: function(postLoginOperation) { stageDeviceInteraction.requestLogin(postLoginOperation) }
                    onAutoSetup: h.automaticAssistedSetupSelected()
                    onExpertSetup: h.expertSetupSelected()
                    onDeviceSettings: h.openDeviceSettings()
                    onUserManagement: h.openUserManagement()
                    onCopySettings: h.settingsFromSourceSelected()
                }

                ScreenDeviceStatus {
                    id: statusScreen
                    readonly property QtObject h: stageDeviceInteraction.handler
                    readonly property var settings: h.safetySettings
                    enabled: h.userIsOperator || h.userIsTechnician
                    hasInternalCommunication: h.internalComIsActive
                    valuesStale: h.liveValuesStale
                    flameStateKnown: h.flameStateKnown
                    messagesKnown: h.messagesKnown
                    isFlameOn: h.isFlameOn
                    hasError: h.hasError
                    hasWarning: h.hasWarning
                    hasInformation: h.hasInformation
                    operationMode: h.operationMode
                    operationModeNum: h.operationModeNumber
                    singleChannelCountDown: h.singleChannelCountDown
                    messageInformation: h.messagesInformation
                    messageWarning: h.messagesWarning
                    messageSimpleError: h.messagesSimpleError
                    messageCriticalError: h.messagesCriticalError
                    showAuditlog: h.isSecurityCertified
                    canDoDeviceRepairConfirmation: h.userIsSafetyExpert
                    needsDeviceRepairConfirmation: h.needsDeviceRepairConfirmation
                    operatingTime: h.operatingTime
                    operatingTimeSeconds: h.operatingTimeSec
                    timeFlameOn: h.timeFlameOn
                    timeFlameOff: h.timeFlameOff
                    overallHealthIndex: h.deviceHealth
                    relaisSwitchCycles: h.relaisSwitchCyclesKnown ? h.relaisSwitchCycles : NaN
                    deviceTemperature: h.deviceTemperature
                    deviceTemperatureMax: h.deviceTemperatureMax
                    hasTemperatureHistory: h.userIsTechnician || h.userIsSafetyExpert
                    deviceName: h.deviceName
                    serialNumber: "#" + h.safetyTag
                    showFirmwareUpdate: h.appCanDoFirmwareUpdate
                    enableFirmwareUpdate: h.userCanDoFirmwareUpdate
                    settingsQualityRating: 0
                    numberOfRanges: h.numberOfRanges
                    activeRange: h.activeRange
                    intensity: h.currentIntensityKnown ? h.currentIntensity : NaN
                    settingsLoaded: settings ? settings["isLoaded"] : []
                    ffdt: settings ? settings["ffdts"] : []
                    threshold: settings ? settings["intensityThresholds"] : []
                    uiWeight: settings ? settings["uiWeights"] : []
                    uvFilter: settings ? settings["uvFilters"] : []
                    irFilter: settings ? settings["irFilters"] : []
                    hasUISensor: h.hasUISensor
                    hasUVFilter: h.hasUVFilter
                    hasIRFilter: h.hasIRFilter

                    // Only a shown Status tab of a running session reads the device.
                    onReadDeviceSettings: function(range) {
                        if (h.isInitialized && tabSwipe.currentIndex === 1)
                            h.readDeviceSettings(range)
                    }
                    onReadMessageLog: h.openMessageLog()
                    onReadAuditLog: h.openAuditLog()
                    onConfirmDeviceRepair: stageDeviceInteraction.openRepairConfirmation()
                    onStartFirmwareUpdate: {
                        tabSwipe.setCurrentIndex(3)
                        stageDeviceInteraction.requestFirmwareUpdate()
                    }
                }

                ScreenPlotDataSelection {
                    id: plotSelectionScreen
                    readonly property QtObject h: stageDeviceInteraction.handler
                    enabled: h.userIsOperator || h.userIsTechnician
                    listModel: h.plotVariables
                    recordingRuns: h.isRecording
                    onVariablesSelected: h.plotVariablesSelected()
                }

                ScreenDeviceSettingsAll {
                    id: maintenanceScreen
                    readonly property QtObject h: stageDeviceInteraction.handler
                    canDoSetup: h.userIsTechnician || h.userIsSafetyExpert
                    canDoManagement: h.userIsSecurityAdmin
                    canDoFirmwareUpdate: h.userIsSecurityAdmin || h.userIsManufacturer
                    enableManagementFunctions: h.userCanLoginAsAdmin
                    showUserProfile: false
                    showAccessManagement: !h.isSecurityCertified
                    showUserManagement: h.isSecurityCertified
                    showAuditlog: h.isSecurityCertified
                    showFirmwareUpdate: h.appCanDoFirmwareUpdate
                    enableFirmwareUpdate: h.userCanDoFirmwareUpdate
                    showDeveloperOptions: stageDeviceInteraction.enableDeveloperInfo
                    showOrvanServiceOptions: h.userIsOrvanService

                    onOpenLogin: function(postLoginOperation) { stageDeviceInteraction.requestLogin(postLoginOperation) }
                    onUserProfile: h.openUserProfile()
                    onDeviceSettings: h.openDeviceSettings()
                    onAccessManagement: h.openAccessManagement()
                    onUserManagement: h.openUserManagement()
                    onMessageLog: h.openMessageLog()
                    onAuditLog: h.openAuditLog()
                    onFirmwareUpdate: stageDeviceInteraction.requestFirmwareUpdate()
                    onOrvanService: h.openOrvanServiceArea()
                }
            }
        }
    }

    CustomBusyIndicator {
        id: busyIndicator
        objectName: "hubBusyIndicator"
        readonly property QtObject h: stageDeviceInteraction.handler
        anchors.centerIn: parent
        running: h ? h.isBusy : false
        progress: h ? h.progress : 0
        showProgress: h ? h.hasProgress : false
        message: h ? h.workMessage : ""
        showMessage: h ? h.hasWorkMessage : false
        isSuccessFull: h ? h.taskSucceeded : false
        resultMessage: h ? h.taskMessage : ""
        onVisibleChanged: {
            if (!visible)
                showSuccess = false
        }
        onCloseConfirmed: h.confirmTaskResult()
    }

    // The dialogs and overlays the hub keeps for the whole session.
    HubSessionDialogs { id: hubSessionDialogs; hub: stageDeviceInteraction }

    Component { id: screenSelectSettingsSource; ScreenSelectSettingsSource {} }
    Component { id: screenHistorySelectDevice; ScreenHistorySelectDevice {} }
    Component { id: screenHistorySelectEntry; ScreenHistorySelectEntry {} }
    Component { id: stageDeviceSetup; StageDeviceSetup {} }
    Component { id: screenTransmissionDataSelection; ScreenTransmissionDataSelection {} }
    Component { id: screenUnlockAndWrite; ScreenUnlockAndWrite {} }
    Component { id: screenPlotData; ScreenPlotData {} }
    Component { id: screenUserProfile; ScreenUserProfile {} }
    Component { id: screenDeviceSettings; ScreenDeviceSettings {} }
    Component { id: stageUserManagement; StageUserManagement {} }
    Component { id: screenUserManagementNonSecure; ScreenUserManagementNonSecure {} }
    Component { id: screenAuditLog; ScreenAuditLog {} }
    Component { id: screenMessageLog; ScreenMessageLog {} }
    Component { id: screenFirmwareUpdateSelectFiles; ScreenFirmwareUpdateSelectFiles {} }
    Component { id: screenOrvanService; ScreenOrvanService {} }
}

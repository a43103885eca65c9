import QtQuick
import QtQuick.Controls
import Handler.Task 1.0
import Handler.UserManagement 1.0
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/navigation"
import "qrc:/screens"
import "qrc:/dialogs"
import "../scripts/page_creation.js" as PageCreation

// The management of the device's users, tokens and security settings on the hub's stack; the
// hub calls handler.init(userManager) after pushing it. Pages only emit signals: the stage turns
// them into handler calls, and the handler's nextTask names the page to show next.
BaseStage {
    id: stageUserManagement

    property QtObject handler: userManagementHandler
    property string customName: ""
    property int activeRange: 0
    property string safetyTag: ""
    property int userType: 0
    property real userRoles: 0
    readonly property alias stack: stackNavigation
    readonly property alias busyIndicator: busyIndicator
    readonly property alias failureDialog: failureDialog

    signal close()

    // Creates a page with plain values and inputs that follow their bindings (name -> function).
    function pushPage(component, values, bindings) {
        const sized = Object.assign({
            width: function() { return stackNavigation.width },
            height: function() { return stackNavigation.height }
        }, bindings)
        const page = PageCreation.create(component, stageUserManagement, values, sized)
        if (!page) {
            console.warn("StageUserManagement: a page could not be created:", component.errorString())
            return null
        }
        stackNavigation.push(page)
        return page
    }

    // Back to the start page; the wizard's or list's pages are discarded, and with them what the
    // handler keeps for the wizard (its password).
    function backToStart() {
        if (handler)
            handler.cancelAccountCreation()
        while (stackNavigation.depth > 1 && stackNavigation.canGoBackward)
            stackNavigation.goBackward()
        stackNavigation.clearHistory()
    }

    function backOnePage() {
        if (stackNavigation.canGoBackward)
            stackNavigation.goBackward()
        stackNavigation.clearHistory()
    }

    // A wizard page's Cancel: back to the start page, nothing of the wizard kept.
    function wizardPage(page) {
        if (page)
            page.cancel.connect(backToStart)
        return page
    }

    // Where a failure leaves the stage: a failed save keeps the account editor or the
    // security settings page (the user may try again; the settings page then shows what the
    // device holds), a refused token keeps the wizard's token page; everything else returns to
    // the start page, also a settings save whose read-back failed.
    function failureKeepsPage(page, failedSteps) {
        if (!page)
            return false
        const all = function(test) { return failedSteps.length > 0 && failedSteps.every(test) }
        switch (page.objectName) {
        case "screenUserChange":
            return all(function(step) { return !step.startsWith("user_step_read_") && step !== "user_step_delete_account" })
        case "screenUserSecuritySettings":
            return all(function(step) {
                return step === "user_step_write_security_settings" || step.startsWith("user_step_write_setting_")
                       || step.startsWith("user_step_invalid_setting_")
            })
        case "screenUserAssignToken":
            return all(function(step) {
                return ["user_step_add_token", "user_step_no_free_token_slot", "user_step_no_token_secret"].indexOf(step) >= 0
            })
        default:
            return false
        }
    }

    // The failed steps, then those done before them, one a line.
    function failureExplanation(failedSteps, completedSteps) {
        let lines = [qsTrId("text_user_steps_failed")]
        for (const step of failedSteps)
            lines.push("  " + qsTrId(step))
        if (completedSteps.length > 0) {
            lines.push(qsTrId("text_user_steps_completed"))
            for (const step of completedSteps)
                lines.push("  " + qsTrId(step))
        }
        return lines.join("\n")
    }

    function showFailure() {
        const failed = handler ? Array.from(handler.failedSteps) : []
        const completed = handler ? Array.from(handler.completedSteps) : []
        failureDialog.explanation = failureExplanation(failed, completed)
        if (!failureKeepsPage(stackNavigation.currentItem, failed))
            backToStart()
        failureDialog.open()
    }

    function navigateBack() {
        if (stackNavigation.canGoBackward) {
            stackNavigation.goBackward()
        } else if (canGoBackward) {
            goBackward()
            close()
        }
    }

    function navigateForward() {
        if (stackNavigation.canGoForward)
            stackNavigation.goForward()
    }

    function showStartPage() {
        const page = pushPage(screenUserManagement)
        if (!page)
            return
        page.addUser.connect(function() { handler.addUser() })
        page.manageAccounts.connect(function() { handler.listAccounts() })
        page.listTokens.connect(function() { handler.listTokens() })
        page.changeSecuritySettings.connect(function() { handler.openSecuritySettings() })
        page.resetSecuritySettings.connect(function() { handler.resetSecuritySettings() })
    }

    function handleTask(task) {
        const h = handler
        let page = null
        switch (task.type) {
        case Task.USER_CREATE_ACCOUNT:
            page = wizardPage(pushPage(screenUserAdd))
            if (page)
                page.createUser.connect(function() { h.setUserName(page.userName) })
            break
        case Task.USER_SET_PASSWORD:
            page = wizardPage(pushPage(screenUserSetPassword, {}, {
                passwordCheck: function() { return h.passwordCheck },
                passwordMinLength: function() { return h.passwordMinLength }
            }))
            if (page) {
                page.checkPassword.connect(function() { h.checkPassword(page.password, page.passwordRepeated) })
                page.setPassword.connect(function() {
                    const taken = page.takePasswords()
                    h.setPassword(taken.password, taken.passwordRepeated)
                })
                page.skipPassword.connect(function() { h.skipPassword() })
            }
            break
        case Task.USER_ASSIGN_TOKEN:
            page = wizardPage(pushPage(screenUserAssignToken, {}, {
                tokenListModel: function() { return h.tokenListModel }
            }))
            if (page) {
                page.addToken.connect(function(name) { h.addToken(name) })
                page.assignToken.connect(function() { h.assignToken(page.tokenSlot) })
                page.skipToken.connect(function() { h.skipToken() })
                page.checkTokenPresence.connect(function() { page.tokenIsPresent = h.tokenIsPresent() })
                page.requestTokenSecret.connect(function() { page.tokenSecret = h.createTokenSecret() })
            }
            break
        case Task.USER_ASSIGN_ROLES:
            page = wizardPage(pushPage(screenUserAssignRoles, { roles: task.roles }))
            if (page)
                page.assignRoles.connect(function(roles) { h.assignRoles(roles) })
            break
        case Task.FINISH_ACCOUNT_CREATION: {
            // The handler keeps the wizard's password: the task only says whether one waits.
            const password = task.password || ""
            const usePassword = password !== "" || task.usePassword === true
            page = wizardPage(pushPage(screenUserAccountFinish, {
                userName: task.name,
                password: password,
                usePassword: usePassword,
                token: task.tokens,
                requireTwoFactors: usePassword && task.tokens !== 0,
                roles: task.roles
            }, {
                tokenList: function() { return h.tokenListModel },
                passwordCheck: function() { return h.passwordCheck },
                passwordMinLength: function() { return h.passwordMinLength }
            }))
            if (page) {
                page.finish.connect(function() { h.finishAccountCreation(page.takeUserInfo()) })
                page.checkPasswords.connect(function(password, repeated) { h.checkPassword(password, repeated) })
            }
            break
        }
        case Task.ACCOUNT_CREATED:
            backToStart()
            break
        case Task.USER_CHANGE:
            page = pushPage(screenUserChange, {
                accountName: task.name,
                accountSlot: task.slot,
                isUserAccount: task.isUserAccount,
                token: task.tokens,
                roles: task.roles,
                usePassword: task.usePassword,
                requirePasswordAndToken: task.requireTwoFactors,
                accountIsEnabled: task.isEnabled,
                accountIsLocked: task.isLocked
            }, {
                passwordCheck: function() { return h.passwordCheck },
                tokenList: function() { return h.tokenListModel },
                passwordMinLength: function() { return h.passwordMinLength }
            })
            if (page) {
                page.storeInitState()
                page.saveChanges.connect(function(changes) { h.applyAccountChanges(page.accountSlot, changes) })
                page.cancel.connect(backOnePage)
                page.checkPasswords.connect(function(password, repeated) { h.checkPassword(password, repeated) })
                page.unlockAccount.connect(function() { h.unlockAccount(page.accountSlot) })
                page.deleteAccount.connect(function() {
                    h.deleteAccount(page.accountSlot)
                    backOnePage()
                })
            }
            break
        case Task.ACCOUNT_CHANGED:
            backOnePage()
            break
        case Task.LIST_ACCOUNTS:
            page = pushPage(screenUserAccountList, { model: h.accountListModel })
            if (page)
                page.changeAccount.connect(function(slot, isUserAccount) { h.changeAccount(slot, isUserAccount) })
            break
        case Task.LIST_TOKENS:
            page = pushPage(screenUserTokenList, { tokenListModel: h.tokenListModel })
            if (page) {
                page.addToken.connect(function(name) { h.addToken(name) })
                page.renameToken.connect(function(slot, newName) { h.renameToken(slot, newName) })
                page.removeToken.connect(function(slot) { h.removeToken(slot) })
                page.checkTokenPresence.connect(function() { page.tokenIsPresent = h.tokenIsPresent() })
                page.requestTokenSecret.connect(function() { page.tokenSecret = h.createTokenSecret() })
            }
            break
        case Task.SECURITY_SETTINGS:
            page = pushPage(screenUserSecuritySettings)
            if (page) {
                page.takeSettings(h)
                page.save.connect(function() {
                    h.saveSecuritySettings(page.bleEnabled, page.lockControlElements,
                                           Math.round(page.authRetryTimeFrame), page.authRetryCount,
                                           page.minimumPasswordLength, Math.round(page.sessionInactivityTimeout),
                                           page.anonBleEnabled, page.anonBleRoles,
                                           page.anonBlePairedEnabled, page.anonBlePairedRoles,
                                           page.anonModbusEnabled, page.anonModbusRoles,
                                           page.anonUsbEnabled, page.anonUsbRoles)
                })
                page.cancel.connect(backOnePage)
            }
            break
        default:
            break
        }
    }

    objectName: "stageUserManagement"
    enabled: handler !== null
    title: stackNavigation.currentItem ? stackNavigation.currentItem.title : ""
    subTitle: stackNavigation.currentItem ? stackNavigation.currentItem.subTitle : ""
    isActive: stackNavigation.depth > 0
    titleComponent: ownTitle

    Component.onCompleted: showStartPage()

    Keys.onBackPressed: function(event) {
        event.accepted = isActive
        if (isActive)
            navigateBack()
    }

    Connections {
        target: stageUserManagement.handler
        function onNextTask(task) { stageUserManagement.handleTask(task) }
        function onTaskFailed() { stageUserManagement.showFailure() }
        function onSecuritySettingsChanged() {
            const page = stackNavigation.currentItem
            if (page && page.objectName === "screenUserSecuritySettings")
                page.takeSettings(stageUserManagement.handler)
        }
        function onSecuritySettingsWritten() {
            const page = stackNavigation.currentItem
            if (page && page.objectName === "screenUserSecuritySettings")
                stageUserManagement.backOnePage()
        }
    }

    UserManagementHandler {
        id: userManagementHandler
        objectName: "userManagementHandler"
    }

    Component {
        id: ownTitle

        TitleRow {
            objectName: "userManagementTitleRow"
            titleText: stageUserManagement.title
            subTitleText: stageUserManagement.subTitle
            backButtonVisible: stackNavigation.canGoBackward || stageUserManagement.canGoBackward
            forwardButtonVisible: stackNavigation.canGoForward
            devInfoAreaVisible: true
            devInfoAreaContent: DeviceAndAppInfoRow {
                objectName: "userManagementDeviceInfoRow"
                devInfoName: stageUserManagement.customName
                devInfoSerial: stageUserManagement.safetyTag
                devInfoRange: stageUserManagement.activeRange
                devInfoConnState: 0
                devInfoUser: stageUserManagement.userType
            }
            drawerVisible: true
            drawerContent: DeviceAndAppInfo {
                objectName: "userManagementDeviceInfo"
                devName: stageUserManagement.customName
                safetyTag: stageUserManagement.safetyTag
                activeRange: stageUserManagement.activeRange
                userRoles: stageUserManagement.userRoles
            }

            onBackButtonClicked: stageUserManagement.navigateBack()
            onForwardButtonClicked: stageUserManagement.navigateForward()
        }
    }

    Component { id: screenUserManagement; ScreenUserManagement {} }
    Component { id: screenUserAdd; ScreenUserAdd {} }
    Component { id: screenUserSetPassword; ScreenUserSetPassword {} }
    Component { id: screenUserAssignToken; ScreenUserAssignToken {} }
    Component { id: screenUserAssignRoles; ScreenUserAssignRoles {} }
    Component { id: screenUserAccountFinish; ScreenUserAccountFinish {} }
    Component { id: screenUserChange; ScreenUserChange {} }
    Component { id: screenUserAccountList; ScreenUserAccountList {} }
    Component { id: screenUserTokenList; ScreenUserTokenList {} }
    Component { id: screenUserSecuritySettings; ScreenUserSecuritySettings {} }

    StackViewNavigation {
        id: stackNavigation
        objectName: "userManagementStack"
        anchors.fill: parent
        enabled: !stageUserManagement.handler || !stageUserManagement.handler.isBusy
    }

    // Every failure the handler reports, with the steps it names.
    DialogErrorMessage {
        id: failureDialog
        objectName: "userManagementFailureDialog"
        qualityRating: QualityInfo.QualityRating.Bad
        message: qsTrId("text_user_management_request_failed")
    }

    CustomBusyIndicator {
        id: busyIndicator
        objectName: "userManagementBusyIndicator"
        anchors.centerIn: parent
        running: stageUserManagement.handler ? stageUserManagement.handler.isBusy : false
        progress: stageUserManagement.handler ? stageUserManagement.handler.progress : 0
        showProgress: stageUserManagement.handler ? stageUserManagement.handler.hasProgress : false
    }
}

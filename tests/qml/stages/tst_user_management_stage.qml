import QtQuick
import QtTest
import Handler.Task 1.0
import "qrc:/stages"
import "../support"

// The user-management stage's dispatch: the page each task brings, the values it hands over
// and the ways back to the start page.
Item {
    id: root

    width: 500
    height: 650

    Component {
        id: stageComponent
        StageUserManagement { anchors.fill: parent }
    }

    // A task value as the handler announces it for the account steps.
    function accountTask(type, values) {
        return {
            type: type,
            name: function() { return values.name },
            slot: function() { return values.slot },
            isUserAccount: function() { return values.isUserAccount },
            password: function() { return values.password },
            roles: function() { return values.roles },
            tokens: function() { return values.tokens },
            usePassword: function() { return values.usePassword },
            requireTwoFactors: function() { return values.requireTwoFactors },
            isEnabled: function() { return values.isEnabled },
            isLocked: function() { return values.isLocked }
        }
    }

    KivoTestCase {
        name: "UserManagementStage"
        when: windowShown

        function createStage() {
            const stage = createTemporaryObject(stageComponent, root)
            verify(stage)
            return stage
        }

        function test_startsOnTheStartPage() {
            const stage = createStage()
            compare(stage.stack.depth, 1)
            compare(stage.stack.currentItem.objectName, "screenUserManagement")
            verify(stage.isActive)
        }

        function test_wizardStepsPushAndCreationReturnsToStart() {
            const stage = createStage()
            stage.handleTask({ type: Task.USER_CREATE_ACCOUNT })
            stage.handleTask({ type: Task.USER_SET_PASSWORD })
            stage.handleTask({ type: Task.USER_ASSIGN_TOKEN })
            stage.handleTask(accountTask(Task.USER_ASSIGN_ROLES, { roles: 914 }))
            compare(stage.stack.currentItem.objectName, "screenUserAssignRoles")
            compare(stage.stack.currentItem.roles, 914)
            stage.handleTask(accountTask(Task.FINISH_ACCOUNT_CREATION,
                                         { name: "anna", password: "", roles: 914, tokens: 4 }))
            const finish = stage.stack.currentItem
            compare(finish.objectName, "screenUserAccountFinish")
            compare(finish.userName, "anna")
            compare(finish.usePassword, false)
            compare(finish.requireTwoFactors, false)
            compare(finish.token, 4)
            compare(stage.stack.depth, 6)
            stage.handleTask({ type: Task.ACCOUNT_CREATED })
            compare(stage.stack.depth, 1)
            verify(!stage.stack.canGoForward)
        }

        function test_accountChangeTakesTheTaskValues() {
            const stage = createStage()
            stage.handleTask({ type: Task.LIST_ACCOUNTS })
            compare(stage.stack.currentItem.objectName, "screenUserAccountList")
            stage.handleTask(accountTask(Task.USER_CHANGE, {
                name: "Service", slot: 1, isUserAccount: false, roles: 119, tokens: 0,
                usePassword: true, requireTwoFactors: false, isEnabled: true, isLocked: false }))
            const change = stage.stack.currentItem
            compare(change.objectName, "screenUserChange")
            compare(change.accountName, "Service")
            compare(change.accountSlot, 1)
            compare(change.isUserAccount, false)
            compare(change.roles, 119)
            stage.handleTask({ type: Task.ACCOUNT_CHANGED })
            compare(stage.stack.currentItem.objectName, "screenUserAccountList")
            verify(!stage.stack.canGoForward)
        }

        function test_unknownTaskChangesNothing() {
            const stage = createStage()
            stage.handleTask({ type: Task.DEVICE_SETTINGS })
            compare(stage.stack.depth, 1)
        }
    }
}

import QtQuick
import QtTest
import Handler.Task 1.0
import "qrc:/stages"
import "../support"
import "../support/user_tasks.js" as UserTasks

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
            stage.handleTask(UserTasks.userManagementTask(Task.USER_ASSIGN_ROLES, { roles: 914 }))
            compare(stage.stack.currentItem.objectName, "screenUserAssignRoles")
            compare(stage.stack.currentItem.roles, 914)
            stage.handleTask(UserTasks.userManagementTask(Task.FINISH_ACCOUNT_CREATION,
                                                          { name: "anna", usePassword: false, roles: 914, tokens: 4 }))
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
            stage.handleTask(UserTasks.userManagementTask(Task.USER_CHANGE, {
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

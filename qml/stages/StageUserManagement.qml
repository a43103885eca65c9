import QtQuick
import Handler.UserManagement 1.0
import "qrc:/simple_controls"
import "qrc:/navigation"

// The management of the device's users, tokens and security settings on the hub's stack; the
// hub calls handler.init(userManager) after pushing it.
// Stand-in with the inputs and signals the hub wires; its content comes later.
BaseStage {
    id: stageUserManagement

    property QtObject handler: userManagementHandler
    property string customName: ""
    property int activeRange: 0
    property string safetyTag: ""
    property int userType: 0
    property real userRoles: 0
    readonly property alias stack: stackNavigation

    signal close()

    objectName: "stageUserManagement"
    isActive: stackNavigation.depth > 0

    UserManagementHandler {
        id: userManagementHandler
        objectName: "userManagementHandler"
    }

    StackViewNavigation {
        id: stackNavigation
        anchors.fill: parent
    }
}

import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// Check boxes over the bits of a role mask, one per element of a UserRoleModel. Only the
// offered bits get a box; the others stay in roles as they are.
//
//   RoleEditor { model: UserRoleModel {}; roles: account.roles; accessControlMask: 103; showInterfaceControl: false }
Column {
    id: rolesEditor

    property alias model: boxes.model
    property int roles: 0
    property int accessControlMask: 1151
    property bool showInterfaceControl: true

    topPadding: AppStyle.standardMargin
    bottomPadding: AppStyle.standardMargin

    Repeater {
        id: boxes

        CustomCheckBox {
            objectName: "roleCheckBox_" + model.bit
            text: qsTrId(model.name)
            visible: (rolesEditor.accessControlMask & model.bit) !== 0
                     || (model.interfaceControl && rolesEditor.showInterfaceControl)
            checked: (rolesEditor.roles & model.bit) !== 0
            onToggled: rolesEditor.roles = checked ? (rolesEditor.roles | model.bit) : (rolesEditor.roles & ~model.bit)
        }
    }
}

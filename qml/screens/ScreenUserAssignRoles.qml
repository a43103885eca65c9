import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/models"

// Fourth step of the account wizard: the new account's roles and the interfaces it may use.
// newRoles combines the access editor's bits outside the interfaces with the interface
// editor's; bits neither editor shows (Security User, Manufacturer, Developer, Update
// specialist) come through unchanged.
UserWizardPage {
    id: page

    property int roles: 0
    property int newRoles: roles

    signal assignRoles(int roles)

    function combine() {
        newRoles = (accessEditor.roles & ~roleModel.interfaceMask) | (interfaceEditor.roles & roleModel.interfaceMask)
    }

    objectName: "screenUserAssignRoles"
    subTitle: qsTrId("subtitle_configure_access_roles")
    forwardText: qsTrId("button_assign_roles")
    forwardIcon: "qrc:/img/default.svg"

    onForward: assignRoles(newRoles)

    UserRoleModel { id: roleModel }

    CustomScrollView {
        id: scrollView
        objectName: "assignRolesScrollView"
        anchors.fill: parent
        contentWidth: availableWidth

        Column {
            x: AppStyle.standardMargin
            width: scrollView.availableWidth - 2 * AppStyle.standardMargin
            topPadding: AppStyle.standardMargin
            spacing: AppStyle.standardMargin

            TextPrimary {
                objectName: "accessRolesHeading"
                text: qsTrId("label_access_roles")
            }
            RoleEditor {
                id: accessEditor
                objectName: "assignAccessRoleEditor"
                x: AppStyle.standardIndentSize
                model: roleModel
                accessControlMask: roleModel.accessMaskUser
                showInterfaceControl: false
                roles: page.roles
                onRolesChanged: page.combine()
            }
            TextPrimary {
                objectName: "allowedInterfacesHeading"
                text: qsTrId("label_allowed_interfaces")
            }
            RoleEditor {
                id: interfaceEditor
                objectName: "assignInterfaceEditor"
                x: AppStyle.standardIndentSize
                model: roleModel
                accessControlMask: 0
                showInterfaceControl: true
                roles: page.roles & roleModel.interfaceMask
                onRolesChanged: page.combine()
            }
        }
    }
}

import QtQuick
import "qrc:/simple_controls"

// Stand-in with the inputs and signals the user-management stage wires; its content comes later.
CustomPage {
    id: page
    objectName: "screenUserAssignRoles"

    property int roles: 0
    property int newRoles: roles

    signal assignRoles(int roles)
}

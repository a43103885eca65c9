import QtQuick
import "qrc:/simple_controls"

// Stand-in with the inputs and signals the user-management stage wires; its content comes later.
CustomPage {
    id: page
    objectName: "screenUserManagement"

    signal addUser()
    signal manageAccounts()
    signal listTokens()
    signal changeSecuritySettings()
    signal resetSecuritySettings()
}

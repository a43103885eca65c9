import QtQuick
import "qrc:/simple_controls"

// The Setup tab: the ways to set up the device and to manage its users.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenSetupStart"
    title: qsTrId("screen_title_setup_start")

    property bool hasAutoLearn: false
    property bool canDoSetup: false
    property bool canDoManagement: false
    property bool enableManagementFunctions: false
    property bool showUserProfile: false
    property bool showAccessManagement: false
    property bool showUserManagement: false
    property bool showDeveloperOptions: false

    signal openLogin(var postLoginOperation)
    signal autoSetup()
    signal expertSetup()
    signal deviceSettings()
    signal userManagement()
    signal copySettings()
}

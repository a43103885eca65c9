import QtQuick
import "qrc:/simple_controls"

// The choice where settings come from or go to.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenSelectSettingsSource"

    property bool canDoSetup: false
    property int numberOfRanges: 0
    property bool showDevelopmentParams: false
    readonly property bool showUserMenu: true

    signal openLogin(var postLoginOperation)
    signal exportToHistory(string comment, var selectedGroups, var reportFileName)
    signal importFromHistory()
}

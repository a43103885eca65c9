import QtQuick
import "qrc:/simple_controls"

// Stand-in with the inputs and signals the user-management stage wires; its content comes later.
CustomPage {
    id: page
    objectName: "screenUserAssignToken"

    property var tokenListModel: null
    property int tokenSlot: 0
    property bool tokenIsPresent: false
    property string tokenSecret: ""

    signal addToken(string name)
    signal assignToken()
    signal skipToken()
    signal checkTokenPresence()
    signal requestTokenSecret()
}

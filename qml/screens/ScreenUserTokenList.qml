import QtQuick
import "qrc:/simple_controls"

// Stand-in with the inputs and signals the user-management stage wires; its content comes later.
CustomPage {
    id: page
    objectName: "screenUserTokenList"

    property var tokenListModel: null
    property bool tokenIsPresent: false
    property string tokenSecret: ""

    signal addToken(string name)
    signal renameToken(int index, string newName)
    signal removeToken(int index)
    signal checkTokenPresence()
    signal requestTokenSecret()
}

import QtQuick
import "qrc:/simple_controls"

// Stand-in with the inputs and signals the user-management stage wires; its content comes later.
CustomPage {
    id: page
    objectName: "screenUserChange"

    property int accountSlot: -1
    property bool isUserAccount: false
    property string accountName: ""
    property string newPassword: ""
    property bool usePassword: false
    property int passwordCheck: 0
    property int passwordMinLength: 0
    property bool requirePasswordAndToken: false
    property int token: 0
    property int roles: 0
    property bool accountIsEnabled: false
    property bool accountIsLocked: false
    property var tokenList: null

    signal saveChanges(var changes)
    signal cancel()
    signal checkPasswords(var password, var passwordRepeated)
    signal unlockAccount()
    signal deleteAccount()

    function storeInitState() {}
}

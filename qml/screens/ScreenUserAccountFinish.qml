import QtQuick
import "qrc:/simple_controls"

// Stand-in with the inputs and signals the user-management stage wires; its content comes later.
CustomPage {
    id: page
    objectName: "screenUserAccountFinish"

    property string userName: ""
    property string password: ""
    property bool usePassword: false
    property int token: 0
    property bool requireTwoFactors: false
    property int roles: 0
    property var tokenList: null
    property int passwordMinLength: 0

    signal finish()

    // The map the handler creates the account from.
    function userInfo() {
        return { name: userName, password: usePassword ? password : "", roles: roles, tokens: token,
                 with2FA: requireTwoFactors }
    }
}

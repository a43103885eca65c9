import QtQuick
import "qrc:/dialogs"

// The token screens' part around DialogAddToken, over the user-management handler: a fresh
// secret before every opening, the token presence on each poll, the token added under the
// typed name on accept, the name cleared on reject.
Item {
    id: owner

    // A UserManagementHandler.
    property var handler: null
    readonly property alias dialog: addTokenDialog

    function openAddToken() {
        addTokenDialog.tokenSecret = handler.createTokenSecret()
        addTokenDialog.open()
    }

    DialogAddToken {
        id: addTokenDialog
        onCheckTokenPresence: tokenIsPresent = owner.handler.tokenIsPresent()
        onAccepted: owner.handler.addToken(name)
        onRejected: name = ""
    }
}

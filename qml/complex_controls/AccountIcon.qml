import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// The picture of an account kind: a user account, or one of the device's system accounts.
// A system-account number the device does not define shows the plain user picture.
Item {
    id: accountIcon

    property bool isUserAccount: true
    property int systemAccount: 0

    function userIcon(isUser, account) {
        if (isUser)
            return "qrc:/img/user.svg"
        switch (account) {
        case 0: return "qrc:/img/system_account_manufacturer.svg"
        case 1: return "qrc:/img/system_account_service.svg"
        case 2: return "qrc:/img/system_account_recovery.svg"
        case 3:
        case 4:
        case 5:
        case 6: return "qrc:/img/anonymous_account.svg"
        default: return "qrc:/img/user.svg"
        }
    }

    ColoredImage {
        objectName: "accountIconImage"
        anchors.fill: parent
        source: accountIcon.userIcon(accountIcon.isUserAccount, accountIcon.systemAccount)
        color: AppStyle.colorForeground
    }
}

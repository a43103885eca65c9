import QtQuick
import Kivo.Style
import Kivo.Models
import Kivo.Test
import "qrc:/screens"
import "gallery_find.js" as GalleryFind

// Gallery: the account list of a device (one account disabled), a user account in the account
// editor with two tokens of slots 0 and 2 assigned, and the token list; scaled to share the
// window.
Rectangle {
    width: 500
    height: 800
    color: AppStyle.colorBackground

    function screenshotReady() {
        return accounts.count() === 5 && tokens.count() === 2
            && accountList.sortFilterModel.rowCount() === 5
    }

    // The account list's scroll bar: its length follows the list's estimate of its whole
    // height, and it is wider for a while after the list moved. Its strip is left out at its
    // widest.
    readonly property var excludedFromScreenshot: [scrollBarStrip]
    Component {
        id: strip
        Item {
            anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
            width: 6
        }
    }
    property Item scrollBarStrip: null

    UserDatabaseRig { id: rig }
    AccountListModel { id: accounts }
    TokenListModel { id: tokens }

    Component.onCompleted: {
        rig.fillAccounts(accounts, [
            { name: "Manufacturer", slot: 0, isUserAccount: false, roles: 8, enabled: false },
            { name: "Service", slot: 1, isUserAccount: false, roles: 119, enabled: true },
            { name: "Recovery (TOTP)", slot: 2, isUserAccount: false, roles: 48, enabled: true },
            { name: "Jörg Meier", slot: 0, isUserAccount: true, roles: 914, enabled: true },
            { name: "Anna Schulz", slot: 3, isUserAccount: true, roles: 918, enabled: true },
        ])
        rig.fillTokens(tokens, [{ slot: 0, name: "Jörg's phone" }, { slot: 2, name: "Hardware key 2" }])
        scrollBarStrip = strip.createObject(GalleryFind.named(accountList, "accountGrid"))
    }

    Item {
        readonly property real pageScale: 0.8
        anchors.fill: parent

        ScreenUserAccountList {
            id: accountList
            width: 500 / parent.pageScale
            height: 250 / parent.pageScale
            scale: parent.pageScale
            transformOrigin: Item.TopLeft
            model: accounts
        }

        ScreenUserChange {
            y: 250
            width: 500 / parent.pageScale
            height: 350 / parent.pageScale
            scale: parent.pageScale
            transformOrigin: Item.TopLeft
            accountSlot: 0
            isUserAccount: true
            accountName: "Jörg Meier"
            usePassword: true
            requirePasswordAndToken: true
            token: 5
            roles: 918
            accountIsEnabled: true
            accountIsLocked: true
            tokenList: tokens
        }

        ScreenUserTokenList {
            y: 600
            width: 500 / parent.pageScale
            height: 200 / parent.pageScale
            scale: parent.pageScale
            transformOrigin: Item.TopLeft
            tokenListModel: tokens
        }
    }
}

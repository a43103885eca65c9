import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/dialogs"
import "gallery_find.js" as GalleryFind

// Gallery: the login dialog's three tabs (Anonymous; User with name and password; System
// Account with a service certificate) and the password of a named account with recovery.
// Each dialog stands in a window of its own size (400 x 640), shown at 0.625 where it has slid up to.
CustomPage {
    id: page

    width: 500
    height: 800

    readonly property var dialogs: [anonymousTab, userTab, systemTab, nonSecure]

    function prepareScreenshot() {
        for (const d of dialogs)
            d.open()
    }
    function screenshotReady() {
        return dialogs.every(function(d) { return d.opened })
    }

    // A dialog's window; the dialog stands 64 below its top once it has slid up.
    component Cell: Item {
        width: 400
        height: 640
    }
    component GalleryLogin: DialogUserLogin {
        modal: false
        x: 0
        scale: 0.625
        transformOrigin: Item.TopLeft
    }

    Cell { id: cellA; x: 0; y: -64 }
    Cell { id: cellB; x: 250; y: -64 }
    Cell { id: cellC; x: 0; y: 336 }
    Cell { id: cellD; x: 250; y: 336 }

    GalleryLogin {
        id: anonymousTab
        parent: cellA
        onOpened: GalleryFind.named(contentItem, "loginTabBar").setCurrentIndex(0)
    }
    GalleryLogin {
        id: userTab
        parent: cellB
        onOpened: {
            userName = "anna"
            password = "secret"
        }
    }
    GalleryLogin {
        id: systemTab
        parent: cellC
        onOpened: {
            GalleryFind.named(contentItem, "loginTabBar").setCurrentIndex(2)
            tokenIsPresent = true
            certificatedAccountIsService = true
            certificateAccountName = "Jörg"
        }
    }
    DialogUserLoginNonSecure {
        id: nonSecure
        parent: cellD
        modal: false
        x: 0
        scale: 0.625
        transformOrigin: Item.TopLeft
        userName: "Admin"
        canDoRecovery: true
        onOpened: password = "secret"
    }
}

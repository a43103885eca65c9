import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/dialogs"
import "gallery_find.js" as GalleryFind

// Gallery: the token enrolment's three tabs, each in a cell of its own: "Text and Link" across
// the top, "Token" (a token plugged in; the cell cuts its hint short) and "QR" below.
CustomPage {
    id: page

    width: 500
    height: 800

    readonly property var shownDialogs: [linkTab, tokenTab, qrTab]

    function prepareScreenshot() {
        for (const dialog of shownDialogs)
            dialog.open()
    }
    function screenshotReady() {
        for (const dialog of shownDialogs) {
            if (!dialog.opened)
                return false
        }
        const image = GalleryFind.named(qrTab.contentItem, "qrCodeImage")
        return image !== null && image.status === Image.Ready
    }

    Item { id: top; x: 0; y: 0; width: page.width; height: 440 }
    Item { id: bottomLeft; x: 0; y: 440; width: page.width / 2; height: page.height - 440 }
    Item { id: bottomRight; x: page.width / 2; y: 440; width: page.width / 2; height: page.height - 440 }

    DialogAddToken {
        id: linkTab
        parent: top
        heightPercent: 98
        modal: false
        name: "Boiler hall"
        tokenSecret: "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP"
        onAboutToShow: GalleryFind.named(linkTab.contentItem, "addTokenTabBar").currentIndex = 1
    }

    DialogAddToken {
        id: tokenTab
        parent: bottomLeft
        heightPercent: 98
        modal: false
        name: "Key"
        tokenIsPresent: true
    }

    DialogAddToken {
        id: qrTab
        parent: bottomRight
        heightPercent: 98
        modal: false
        name: "Phone"
        tokenSecret: "JBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXPJBSWY3DPEHPK3PXP"
        onAboutToShow: GalleryFind.named(qrTab.contentItem, "addTokenTabBar").currentIndex = 2
    }
}

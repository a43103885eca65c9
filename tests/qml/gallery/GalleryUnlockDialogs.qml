import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/dialogs"

// Gallery: the PIN dialog with 3 tries (two digits typed) and with none left after a wrong
// PIN, the recovery of the administrator password and the first administrator's set-up (both
// with a pair the owner found too short). Each dialog stands in a window of its own size
// (400 x 640), shown at 0.625 where it has slid up to.
CustomPage {
    id: page

    width: 500
    height: 800

    readonly property var dialogs: [pinOpen, pinLocked, recovery, adminSetup]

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

    Cell { id: cellA; x: 0; y: -64 }
    Cell { id: cellB; x: 250; y: -64 }
    Cell { id: cellC; x: 0; y: 336 }
    Cell { id: cellD; x: 250; y: 336 }

    DialogPinUnlock {
        id: pinOpen
        parent: cellA
        modal: false; x: 0; scale: 0.625; transformOrigin: Item.TopLeft
        retries: 3
        onOpened: pin = "01"
    }
    DialogPinUnlock {
        id: pinLocked
        parent: cellB
        modal: false; x: 0; scale: 0.625; transformOrigin: Item.TopLeft
        pinWasWrongLastTime: true
        retries: 0
    }
    DialogRecoveryLogin {
        id: recovery
        parent: cellC
        modal: false; x: 0; scale: 0.625; transformOrigin: Item.TopLeft
        // The owner's answer for the empty pair: too short, no digit, no letter.
        onCheckPassword: passwordCheck = 26
    }
    DialogAdminSetup {
        id: adminSetup
        parent: cellD
        modal: false; x: 0; scale: 0.625; transformOrigin: Item.TopLeft
        onCheckPassword: passwordCheck = 26
    }
}

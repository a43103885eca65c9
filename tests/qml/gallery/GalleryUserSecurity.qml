import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/screens"
import "gallery_find.js" as GalleryFind

// Gallery: the security settings page three times, scaled to share the window: the login
// section with the time-frame editor's tumblers, the device-access section with the device's
// pairing expiry, and the section of access without login with its role rows; the lower two
// scrolled to their end. The audit-log rows look like the pairing row (shown, not edited).
Rectangle {
    id: gallery
    width: 500
    height: 800
    color: AppStyle.colorBackground

    property Item openRow: null

    function prepareScreenshot() {
        openRow = GalleryFind.named(login, "authRetryTimeFrameRow")
        openRow.triggered()
    }
    // The editor has faded in and the row has grown to hold it; the lower pages are scrolled
    // to the ends of their sections once these are laid out.
    function screenshotReady() {
        const area = GalleryFind.named(openRow, "keyValueEditorArea")
        return area.opacity === 1 && area.height > 0 && openRow.height === openRow.implicitHeight
               && scrolledTo(access, "pairingExpiryRow") && scrolledTo(anonymous, "anonAccessRolesUsb")
    }
    // Scrolls the page to its end; true once the row shows in full.
    function scrolledTo(page, rowName) {
        const view = GalleryFind.named(page, "securitySettingsScrollView")
        const row = GalleryFind.named(page, rowName)
        const bar = view.ScrollBar.vertical
        bar.position = 1.0 - bar.size
        const top = row.mapToItem(view, 0, 0).y
        return row.visible && row.height > 0 && top >= 0 && top + row.height <= view.height + 0.5
    }

    function showSections(page, open) {
        for (const name of ["sectionLogin", "sectionDeviceAccess", "sectionAccessWithoutLogin", "sectionAuditLog"])
            GalleryFind.named(page, name).checked = open.indexOf(name) >= 0
    }

    Column {
        anchors.fill: parent

        Item {
            width: parent.width
            height: 300

            ScreenUserSecuritySettings {
                id: login
                width: 500 / 0.8
                height: 300 / 0.8
                scale: 0.8
                transformOrigin: Item.TopLeft
                authRetryCount: 3
                authRetryTimeFrame: 86400 + 2 * 3600 + 30 * 60
                minimumPasswordLength: 10
                Component.onCompleted: gallery.showSections(login, ["sectionLogin"])
            }
        }

        Item {
            width: parent.width
            height: 250

            ScreenUserSecuritySettings {
                id: access
                width: 500 / 0.8
                height: 250 / 0.8
                scale: 0.8
                transformOrigin: Item.TopLeft
                bleEnabled: true
                lockControlElements: true
                sessionInactivityTimeout: 90
                pairingExpiry: 2592000
                Component.onCompleted: gallery.showSections(access, ["sectionDeviceAccess"])
            }
        }

        Item {
            width: parent.width
            height: 250

            ScreenUserSecuritySettings {
                id: anonymous
                width: 500 / 0.8
                height: 250 / 0.8
                scale: 0.8
                transformOrigin: Item.TopLeft
                anonBleEnabled: true
                anonBleRoles: 3
                anonBlePairedEnabled: false
                anonBlePairedRoles: 2
                anonModbusEnabled: true
                anonModbusRoles: 1 | 4 | 64
                anonUsbEnabled: true
                anonUsbRoles: 2 | 4
                Component.onCompleted: gallery.showSections(anonymous, ["sectionAccessWithoutLogin"])
            }
        }
    }
}

import QtQuick
import Kivo.Style
import Kivo.Models
import Kivo.Test
import "qrc:/simple_controls"
import "qrc:/screens"
import "gallery_find.js" as GalleryFind

// Gallery: the message log (a cleared warning, the device's start, after it a message without a
// name, the export's failure) above the audit log with its sort and filter bar open and the critical events
// chosen.
Item {
    id: page

    width: 500
    height: 800

    function prepareScreenshot() {
        const bar = GalleryFind.named(audit, "auditLogSortFilterBar")
        GalleryFind.named(audit, "auditLogFilterToggle").checked = true
        for (let i = 0; i < bar.filterItem.children.length; ++i) {
            const box = bar.filterItem.children[i]
            if (box.objectName === "filterChoice_" + AuditLogListModel.IsCritical)
                box.checked = true
        }
        messages.exportTo("file:///home/technician/log.txt", 0)
        messages.showExportResult(false)
    }
    function screenshotReady() {
        const debounce = GalleryFind.named(audit, "sortFilterDebounce")
        return debounce !== null && !debounce.running
    }

    LogScreensRig { id: rig }
    MessageLogListModel { id: realMessages }
    AuditLogListModel { id: events }

    // Names and texts from the program's model in the page's language; the times fixed, since
    // the model's wall-clock times follow the host's clock.
    ListModel { id: shownMessages }

    Component.onCompleted: {
        const now = 200000
        rig.fillMessageLog(realMessages, [[0x8000 | 70, now - 100], [1, now - 90000]], now)
        const times = [
            { op: "0055:31:40", utc: "2026-12-14 11:58:20", age: "A few minutes ago" },
            { op: "0030:33:20", utc: "2026-12-13 11:00:01", age: "" },
        ]
        for (let i = 0; i < realMessages.count(); ++i) {
            const row = realMessages.get(i)
            row.timeStamp = times[i].op
            row.utcTime = times[i].utc
            row.timeStampRelative = times[i].age
            shownMessages.append(row)
        }
        shownMessages.append({ type: 0, level: 3, number: 63, message: "", timeStamp: "0024:00:00", timeStampRaw: 86400,
                               timeStampRelative: "", utcTime: "", explanation: "", courseOfAction: "", rebootCount: 1 })
        rig.fillAuditLog(events, [
            { name: "Restart", type: 2, time: 999, isNew: true, text: "<b>Who:</b> Admin" },
            { name: "User login", type: 1, time: 200, text: "<b>Who:</b> Technician" },
            { name: "Invalid authentication", type: 2, time: 7990, text: "<b>Where:</b> USB" },
            { name: "Update complete", type: 1, time: 9000, text: "" },
        ], 8000)
    }

    Rectangle {
        anchors.fill: parent
        color: AppStyle.colorBackground
    }

    ScreenMessageLog {
        id: messages
        x: 0
        y: 0
        width: page.width
        height: 420
        messageLogModel: shownMessages
    }

    ScreenAuditLog {
        id: audit
        x: 0
        y: 420
        width: page.width
        height: 380
        auditLogModel: events
    }
}

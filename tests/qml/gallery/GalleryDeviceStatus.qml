import QtQuick
import Kivo.Style
import Kivo.Test
import "qrc:/screens"
import "gallery_find.js" as GalleryFind

// Gallery: the Status tab with a warning, range A read and range B not yet, its settings
// section open; below it the service area with its temperature chart and top counters.
Rectangle {
    id: page

    width: 500
    height: 800
    color: AppStyle.colorBackground

    function sections() {
        return [GalleryFind.named(status, "settingsSection")]
    }

    function prepareScreenshot() {
        GalleryFind.named(status, "operationSection").showExtension = false
        for (const section of sections())
            section.showExtension = true
    }
    function screenshotReady() {
        for (const section of sections()) {
            const detail = GalleryFind.named(section, "extendableInfoDetail")
            if (!detail || detail.opacity < 1 || section.height < section.foldedHeight + detail.implicitHeight - 0.5)
                return false
        }
        // The intensity bar's dots follow its samples four times a second: both sit on the one
        // intensity shown once its history holds nothing else.
        const lowest = GalleryFind.named(status, "intensityMinimumDot")
        const highest = GalleryFind.named(status, "intensityMaximumDot")
        if (!lowest || !highest || highest.offset <= AppStyle.standardMargin || lowest.offset !== highest.offset)
            return false
        return service.messageCountModel !== null && service.messageCountModel.rowCount() === 3
    }

    MessageCounts { id: counts }

    ScreenDeviceStatus {
        id: status
        x: 0
        y: 0
        width: page.width
        height: 540
        isFlameOn: true
        hasWarning: true
        operationMode: "Normal"
        operationModeNum: 2
        messageWarning: ["Flame signal weak [84]"]
        messageInformation: []
        messageSimpleError: []
        messageCriticalError: []
        showAuditlog: true
        numberOfRanges: 2
        activeRange: 0
        intensity: 12400
        hasUISensor: true
        hasUVFilter: true
        hasIRFilter: true
        settingsLoaded: [true, false, false, false]
        ffdt: [150, "???", "???", "???"]
        threshold: [8500, "???", "???", "???"]
        uiWeight: [30, "???", "???", "???"]
        uvFilter: [3, "???", "???", "???"]
        irFilter: [2, "???", "???", "???"]
        deviceName: "Boiler 7"
    }

    ScreenOrvanService {
        id: service
        x: 0
        y: 540
        width: page.width
        height: 260
        maximumTemperature: 71.5
        minimumTemperature: -20
        lowTempDurations: [0, 0, 0, 0, 0, 600, 3600, 7200]
        highTempDurations: [5400, 1800, 600, 60, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
        messageCountModel: counts.fill([[1, 5], [161, 12], [2, 3]])
    }
}

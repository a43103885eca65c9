import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "../support"

// Quality faces and texts, the run-time gauge and clock, the progress step marks.
Item {
    id: root

    width: 600
    height: 600

    Component { id: qualityIndicator; QualityIndicator {} }
    Component { id: qualityInfo; QualityInfo { width: 400 } }
    Component { id: runTime; RunTimeIndicator { width: 200; height: 200 } }
    Component {
        id: progressStep
        ProgressStepIndicator {
            width: 400
            content: TextPrimary { objectName: "stepText"; text: "Sending the firmware" }
        }
    }
    Component { id: emptyProgressStep; ProgressStepIndicator { width: 400 } }

    KivoTestCase {
        name: "ComplexIndicators"

        function cleanup() {
            resetLookAndLanguage()
        }

        function test_qualityFaces_data() {
            return [
                { tag: "good", rating: QualityIndicator.QualityRating.Good, colour: "colorGood", face: "qrc:/img/emoji_happy.svg" },
                { tag: "neutral", rating: QualityIndicator.QualityRating.Neutral, colour: "colorNeutral", face: "qrc:/img/emoji_neutral.svg" },
                { tag: "bad", rating: QualityIndicator.QualityRating.Bad, colour: "colorBad", face: "qrc:/img/emoji_sad.svg" },
                { tag: "3", rating: 3, colour: "colorNeutral", face: "qrc:/img/default.svg" },
                { tag: "-1", rating: -1, colour: "colorNeutral", face: "qrc:/img/default.svg" },
                { tag: "bad, dark", rating: 2, colour: "colorBad", face: "qrc:/img/emoji_sad.svg", dark: true },
            ]
        }

        function test_qualityFaces(data) {
            AppStyle.darkModeEnabled = data.dark === true
            const indicator = createTemporaryObject(qualityIndicator, root, { qualityRating: data.rating })
            compareColor(findChild(indicator, "qualityBackground").color, AppStyle[data.colour], "disc")
            compare(String(findChild(indicator, "qualityFace").source), data.face)
            compareColor(findChild(indicator, "qualityFace").color, AppStyle.colorForeground, "face")
            compare(String(findChild(indicator, "qualityBackground").source), "qrc:/img/emoji_background.svg")
            compare(indicator.width, AppStyle.customIconHeight)
            compare(indicator.height, AppStyle.customIconHeight)
        }

        function test_qualityIndicatorDefaultsAndDisabled() {
            const indicator = createTemporaryObject(qualityIndicator, root)
            compare(indicator.qualityRating, 1)
            compare(indicator.opacity, 1.0)
            indicator.enabled = false
            compare(indicator.opacity, 0.3)
        }

        // Both spellings of the rating resolve to the same numbers.
        function test_qualityInfoEnumSpellings() {
            compare(QualityInfo.QualityRating.Good, 0)
            compare(QualityInfo.QualityRating.Neutral, 1)
            compare(QualityInfo.QualityRating.Bad, 2)
            compare(QualityInfo.Good, 0)
            compare(QualityInfo.Neutral, 1)
            compare(QualityInfo.Bad, 2)
            compare(QualityIndicator.QualityRating.Bad, 2)
        }

        function test_qualityInfo_data() {
            return [
                { tag: "good", rating: 0, text: "fine", help: true && false },
                { tag: "neutral", rating: 1, text: "so-so", help: true },
                { tag: "bad", rating: 2, text: "poor", help: true },
                { tag: "other", rating: 7, text: "so-so", help: true },
                { tag: "bad, help hidden by caller", rating: 2, text: "poor", help: false, hideHelp: true },
            ]
        }

        function test_qualityInfo(data) {
            const info = createTemporaryObject(qualityInfo, root, {
                qualityRating: data.rating, textGood: "fine", textNeutral: "so-so", textBad: "poor" })
            if (data.hideHelp)
                info.helpButtonVisible = false
            compare(findChild(info, "qualityInfoRatingText").text, data.text)
            compare(findChild(info, "qualityInfoIndicator").qualityRating, data.rating)
            const help = findChild(info, "qualityInfoHelpButton")
            compare(help.visible, data.help)
            if (data.hideHelp) {
                info.qualityRating = 1
                verify(!help.visible, "a caller's choice must hold over the rating")
            }
        }

        function test_qualityInfoTitleAndInfo() {
            const info = createTemporaryObject(qualityInfo, root)
            compare(findChild(info, "qualityInfoTitle").text, "No Title")
            verify(findChild(info, "qualityInfoTitle").visible)
            verify(findChild(info, "qualityInfoText").visible)
            info.titleText = ""
            info.infoText = ""
            verify(!findChild(info, "qualityInfoTitle").visible)
            verify(!findChild(info, "qualityInfoText").visible)
        }

        function test_qualityInfoHelpButtonEmits() {
            const info = createTemporaryObject(qualityInfo, root, { qualityRating: 2 })
            const spy = createTemporaryObject(signalSpy, root, { target: info, signalName: "helpButtonClicked" })
            const help = findChild(info, "qualityInfoHelpButton")
            tryVerify(function() { return help.width > 0 && help.visible }, 2000)
            mouseClick(help)
            compare(spy.count, 1)
        }

        Component { id: signalSpy; SignalSpy {} }

        // A clock the test moves by hand.
        function fakeClock(startMs) {
            const clock = { now: startMs }
            clock.read = function() { return clock.now }
            return clock
        }

        function test_runTimeClock_data() {
            return [
                { tag: "start", seconds: 0, text: "00:00" },
                { tag: "65 s", seconds: 65, text: "01:05" },
                { tag: "59.6 s rounds up", seconds: 59.6, text: "01:00" },
                { tag: "3599 s", seconds: 3599, text: "59:59" },
                { tag: "3723 s", seconds: 3723, text: "01:02:03" },
                { tag: "3725 s", seconds: 3725, text: "01:02:05" },
                { tag: "one day", seconds: 86400, text: "00:00" },
                { tag: "one day and 61 s", seconds: 86461, text: "01:01" },
            ]
        }

        function test_runTimeClock(data) {
            const clock = fakeClock(1700000000000)
            const indicator = createTemporaryObject(runTime, root, { currentTimeMs: clock.read })
            compare(indicator.clockText, "00:00")
            indicator.start()
            verify(indicator.running)
            clock.now += data.seconds * 1000
            indicator.tick()
            compare(indicator.clockText, data.text)
            const expected = indicator.ease(Math.min(1, Math.round(data.seconds) / indicator.maxSeconds))
            compareNear(indicator.percent, expected, 1e-9, "percent")
            indicator.stop()
            verify(!indicator.running)
        }

        function test_runTimeEase_data() {
            return [
                { tag: "defaults", min: 120, max: 3600, expected: 0.293 },
                { tag: "1/60", min: 60, max: 3600, expected: 0.159 },
                { tag: "full", min: 3600, max: 3600, expected: 1.0 },
            ]
        }

        function test_runTimeEase(data) {
            const indicator = createTemporaryObject(runTime, root, { minSeconds: data.min, maxSeconds: data.max })
            compareNear(indicator.minPercent, data.expected, 0.0005, "minPercent")
        }

        function test_runTimeStaysFullAfterMaxAndRestarts() {
            const clock = fakeClock(1000)
            const indicator = createTemporaryObject(runTime, root, { currentTimeMs: clock.read, maxSeconds: 100 })
            indicator.start()
            clock.now += 250 * 1000
            indicator.tick()
            compare(indicator.percent, 1)
            compare(indicator.clockText, "04:10")
            // A new start measures from now; the clock keeps its text until the next tick.
            indicator.start()
            compare(indicator.percent, 0)
            compare(indicator.clockText, "04:10")
            clock.now += 5000
            indicator.tick()
            compare(indicator.clockText, "00:05")
        }

        // The real timer drives the clock too.
        function test_runTimeTimerTicks() {
            const clock = fakeClock(0)
            const indicator = createTemporaryObject(runTime, root, { currentTimeMs: clock.read })
            indicator.start()
            clock.now = 42000
            tryCompare(indicator, "clockText", "00:42", 3000)
        }

        function test_progressStep_data() {
            return [
                { tag: "running", active: true, success: false, running: true, result: false },
                { tag: "failed", active: false, success: false, running: false, result: true, image: "qrc:/img/close.svg", colour: "colorBad" },
                { tag: "succeeded", active: false, success: true, running: false, result: true, image: "qrc:/img/done_mini.svg", colour: "colorGood" },
            ]
        }

        function test_progressStep(data) {
            const step = createTemporaryObject(progressStep, root, { isActive: data.active, isSuccessFull: data.success })
            const busy = findChild(step, "progressStepBusy")
            verify(busy.visible)
            compare(busy.running, data.running)
            compare(busy.showSuccess, data.result)
            if (data.result) {
                const symbol = findChild(busy, "busyResultSymbol")
                compare(String(symbol.source), data.image)
                compareColor(symbol.color, AppStyle[data.colour], "mark")
            }
            compare(step.height, Math.max(step.contentHeight, busy.height))
            verify(step.contentHeight > 0)
        }

        function test_progressStepWithoutContentIsOneIndicatorHigh() {
            const step = createTemporaryObject(emptyProgressStep, root)
            compare(step.contentHeight, 0)
            compare(step.height, findChild(step, "progressStepBusy").height)
        }
    }
}

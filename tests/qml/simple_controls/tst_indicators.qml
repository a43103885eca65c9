import QtQuick
import QtQuick.Controls
import QtTest
import Kivo.Style
import Kivo.Test
import "qrc:/simple_controls"
import "../support"

// Busy indicator, lock overlay and progress bars.
Item {
    id: root

    width: 600
    height: 600

    Component {
        id: busy
        CustomBusyIndicator {
            objectName: "busy"
            property int confirmations: 0
            onCloseConfirmed: ++confirmations
        }
    }
    Component { id: lockHolder; Item { width: 200; height: 60; LockOverlay { objectName: "lockOverlay" } } }
    Component { id: progressBar; CustomProgressBar { objectName: "progressBar"; width: 200 } }
    Component { id: steppedBar; SteppedProgressBar { objectName: "steppedBar"; width: 400 } }

    // The busy indicator bound to a real handler the way the stages bind it.
    Component {
        id: handlerDriven
        Item {
            property alias handler: jobHandler
            property alias indicator: indicator
            // The furthest the shown progress got: the indicator animates towards each value the
            // handler reports, and the handler drops its progress as the task ends.
            property int highestShownProgress: 0
            property var reportedProgress: []

            JobHandler {
                id: jobHandler
                onTaskInProgressChanged: {
                    if (!taskInProgress)
                        indicator.showSuccess = true
                }
            }

            CustomBusyIndicator {
                id: indicator
                objectName: "handlerBusy"
                running: jobHandler.isBusy
                progress: jobHandler.progress
                showProgress: jobHandler.hasProgress
                message: jobHandler.workMessage
                showMessage: jobHandler.hasWorkMessage
                isSuccessFull: jobHandler.taskSucceeded
                resultMessage: jobHandler.taskMessage
                onCloseConfirmed: jobHandler.confirmTaskResult()
                onVisibleChanged: if (!visible) showSuccess = false
                onProgressChanged: highestShownProgress = Math.max(highestShownProgress, progress)
            }

            Connections {
                target: jobHandler
                function onProgressChanged(progress) { reportedProgress.push(progress) }
            }
        }
    }

    KivoTestCase {
        name: "Indicators"

        function cleanup() {
            resetLookAndLanguage()
        }

        function spinnerDisc(indicator) { return findChild(indicator, "busySpinnerDisc") }

        // The result states: a result without a message shows for 1000 ms, one with a message
        // until it is cleared; alwaysVisible never starts the hold.
        function test_resultStates_data() {
            return [
                { tag: "result held", resultMessage: "", alwaysVisible: false, hold: true, confirm: false },
                { tag: "result to confirm", resultMessage: "Settings written.", alwaysVisible: false, hold: false, confirm: true },
                { tag: "always visible", resultMessage: "", alwaysVisible: true, hold: false, confirm: false },
                { tag: "always visible with message", resultMessage: "Locked", alwaysVisible: true, hold: false, confirm: true },
            ]
        }

        function test_resultStates(data) {
            const indicator = createTemporaryObject(busy, root,
                { running: true, resultMessage: data.resultMessage, alwaysVisible: data.alwaysVisible })
            verify(indicator.visible, "working")
            compare(spinnerDisc(indicator).opacity, 1.0)
            indicator.running = false
            indicator.isSuccessFull = true
            const ended = Date.now()
            indicator.showSuccess = true
            compare(indicator.keepOpen, data.hold, "hold")
            verify(indicator.visible, "the result shows")
            tryCompare(findChild(indicator, "busyResultSymbol"), "opacity", 1.0, 10000)
            compare(String(findChild(indicator, "busyResultSymbol").source), "qrc:/img/done_mini.svg")
            compareColor(findChild(indicator, "busyResultDisc").border.color, AppStyle.colorGood, "result border")
            if (data.hold) {
                tryCompare(indicator, "visible", false, 10000)
                verify(Date.now() - ended >= 950, "held for " + (Date.now() - ended) + " ms")
                return
            }
            wait(1300)
            verify(indicator.visible, "still shown after the hold time")
            compare(findChild(indicator, "busyMessageBox").visible, data.confirm)
            if (data.confirm)
                compare(findChild(indicator, "busyMessageText").text, data.resultMessage)
            mouseClick(spinnerDisc(indicator))
            mouseClick(spinnerDisc(indicator))
            compare(indicator.confirmations, data.confirm ? 2 : 0, "one closeConfirmed per click")
            indicator.resultMessage = ""
            compare(indicator.visible, data.alwaysVisible)
            mouseClick(spinnerDisc(indicator))
            compare(indicator.confirmations, data.confirm ? 2 : 0, "none without a message")
        }

        function test_hiddenWhenIdle() {
            const indicator = createTemporaryObject(busy, root, { running: false })
            verify(!indicator.visible)
            compare(indicator.confirmClose, false)
        }

        function test_failureWithTheLockSymbol() {
            const indicator = createTemporaryObject(busy, root,
                { running: false, alwaysVisible: true, failureImage: "qrc:/img/lock.svg" })
            indicator.isSuccessFull = false
            indicator.showSuccess = true
            const symbol = findChild(indicator, "busyResultSymbol")
            compare(String(symbol.source), "qrc:/img/lock.svg")
            compareColor(symbol.color, AppStyle.colorBad, "symbol")
            compareColor(findChild(indicator, "busyResultDisc").border.color, AppStyle.colorBad, "border")
        }

        function test_progressDots_data() {
            return [
                { tag: "-5", progress: -5, full: 0, partial: 0, cell: true },
                { tag: "37", progress: 37, full: 3, partial: 7, cell: true },
                { tag: "100", progress: 100, full: 10, partial: 0, cell: true },
                { tag: "120", progress: 120, full: 10, partial: 0, cell: false },
            ]
        }

        function test_progressDots(data) {
            const indicator = createTemporaryObject(busy, root, { showProgress: true })
            indicator.progress = data.progress
            tryCompare(indicator, "progress", data.progress, 10000)
            compare(indicator.progressStep, data.full)
            compare(findChild(indicator, "busyProgressDots").count, data.full)
            compare(findChild(indicator, "busyProgressPartialCell").visible, data.cell)
            compare(findChild(indicator, "busyProgressPartialDot").width, data.partial)
        }

        function test_progressIsAnimated() {
            const indicator = createTemporaryObject(busy, root, { showProgress: true })
            indicator.progress = 80
            // The animation moves the value only on the frames after the change: right after it,
            // the dots are still where they were, however busy the machine is.
            verify(indicator.progressStep < 8, "dots one after the other: " + indicator.progressStep)
            tryCompare(indicator, "progressStep", 8, 10000)
        }

        // Bound to a real handler: a job on the worker thread shows working, its progress and its
        // result; a click confirms the message through the handler, which clears it.
        function test_boundToARealHandler() {
            const owner = createTemporaryObject(handlerDriven, root)
            const indicator = owner.indicator
            // The job goes on step by step as the test lets it, so that the shown progress (animated
            // over 500 ms) can follow however busy the machine is.
            owner.handler.runJob(4, false, "The device refused the settings.")
            tryVerify(function() { return indicator.running && indicator.visible }, 10000, "working")
            tryVerify(function() { return findChild(indicator, "busyProgressBox").visible }, 10000, "progress shown")
            owner.handler.releaseSteps(2)
            tryVerify(function() { return owner.highestShownProgress >= 50 }, 10000,
                      "the shown progress follows the handler's")
            owner.handler.releaseSteps(2)
            tryCompare(indicator, "showSuccess", true, 10000)
            verify(!indicator.running)
            verify(owner.reportedProgress.indexOf(50) >= 0 && owner.reportedProgress.indexOf(100) >= 0,
                   "the handler passed the job's progress on: " + owner.reportedProgress)
            verify(owner.highestShownProgress >= 50, "shown progress reached " + owner.highestShownProgress)
            compare(indicator.resultMessage, "The device refused the settings.")
            verify(!indicator.isSuccessFull)
            verify(findChild(indicator, "busyMessageBox").visible, "the message shows")
            wait(1200)
            verify(indicator.visible, "waits for confirmation")
            mouseClick(spinnerDisc(indicator))
            tryCompare(owner.handler, "taskMessage", "", 10000)
            tryCompare(indicator, "visible", false, 10000)
            compare(indicator.showSuccess, false, "re-armed for the next task")
        }

        function test_lockOverlay() {
            const holder = createTemporaryObject(lockHolder, root)
            const overlay = findChild(holder, "lockOverlay")
            const badge = findChild(holder, "lockBadge")
            compare(overlay.width, 200)
            compare(overlay.height, 60)
            verify(!badge.visible)
            overlay.locked = true
            verify(badge.visible)
            compare(badge.width, 30)
            compare(badge.height, 30)
            compare(holder.width - (badge.x + badge.width), 6)
            compare(badge.y, 15)
            compareColor(findChild(holder, "lockBadgeIcon").color, AppStyle.colorAccent, "lock")
        }

        function test_progressBarPalette() {
            const bar = createTemporaryObject(progressBar, root, { from: 0, to: 300, value: 400 })
            compareColor(bar.palette.dark, AppStyle.colorForeground, "fill")
            compareColor(bar.palette.midlight, AppStyle.colorBackgroundAlt, "track")
            compare(bar.visualPosition, 1.0)
            bar.value = -10
            compare(bar.visualPosition, 0.0)
        }

        function dot(bar, index) { return findChild(findChild(bar, "stepSegment" + index), "stepDot") }
        function fill(bar, index) { return findChild(findChild(bar, "stepSegment" + index), "stepFill") }

        function test_steppedBarStates_data() {
            return [
                { tag: "start", stepCount: 3, currentStep: 0, reached: 0 },
                { tag: "all", stepCount: 3, currentStep: 3, reached: 3 },
                { tag: "beyond", stepCount: 3, currentStep: 9, reached: 3 },
                { tag: "negative", stepCount: 3, currentStep: -2, reached: 0 },
                { tag: "no segments", stepCount: 0, currentStep: 1, reached: 0 },
            ]
        }

        function test_steppedBarStates(data) {
            const bar = createTemporaryObject(steppedBar, root, { stepCount: data.stepCount, currentStep: data.currentStep })
            compare(bar.height, 14)
            const start = findChild(bar, "stepStartMarker")
            compareColor(start.color, AppStyle.colorGood, "start marker")
            compare(start.x, 0)
            for (let i = 0; i < data.stepCount; ++i) {
                tryCompare(dot(bar, i), "width", i < data.reached ? 14 : 0, 10000)
                tryCompare(fill(bar, i), "width", i < data.reached ? findChild(bar, "stepSegment" + i).width : 0, 10000)
            }
            if (data.stepCount > 0) {
                const last = findChild(bar, "stepSegment" + (data.stepCount - 1))
                compare(last.x + last.width, bar.width, "the last marker closes the bar")
            }
        }

        // A wider bar keeps its reached segments filled: no filling animation runs again.
        function test_steppedBarResizedKeepsItsFill() {
            const bar = createTemporaryObject(steppedBar, root, { stepCount: 4, currentStep: 2 })
            tryCompare(fill(bar, 1), "width", findChild(bar, "stepSegment1").width, 10000)
            bar.width = 600
            compare(findChild(bar, "stepSegment1").width, (600 - 14) / 4)
            compare(fill(bar, 0).width, findChild(bar, "stepSegment0").width)
            compare(fill(bar, 1).width, findChild(bar, "stepSegment1").width)
            compare(fill(bar, 2).width, 0)
        }

        // From step 2 to 3 of 7: only the third segment fills (300 ms), then its marker grows
        // (after a 300 ms pause, in 300 ms).
        function test_steppedBarTiming() {
            const bar = createTemporaryObject(steppedBar, root, { stepCount: 7, currentStep: 2 })
            const third = findChild(bar, "stepSegment2")
            tryCompare(dot(bar, 1), "width", 14, 10000)
            let filled = -1
            let growing = -1
            let grown = -1
            const watch = animationStopwatch()
            bar.currentStep = 3
            tryVerify(function() {
                const now = watch.look()
                if (filled < 0 && fill(bar, 2).width >= third.width)
                    filled = now
                if (growing < 0 && dot(bar, 2).width > 0)
                    growing = now
                // The marker overshoots (OutBack) and passes its size on the way: it has grown
                // once it stays at its size.
                if (Math.abs(dot(bar, 2).width - 14) >= 0.01)
                    grown = -1
                else if (grown < 0 && growing >= 0)
                    grown = now
                return filled >= 0 && grown >= 0 && now - grown >= 150
            }, 3000, "the step completes")
            const slack = watch.slack()
            verify(filled >= 300 - slack && filled < 1500, "filled after " + filled + " ms")
            verify(growing >= 300 - slack, "the marker started after " + growing + " ms")
            verify(grown >= 600 - slack, "the marker full after " + grown + " ms (slack " + slack + " ms)")
            for (let i = 3; i < 7; ++i) {
                compare(dot(bar, i).width, 0)
                compare(fill(bar, i).width, 0)
            }
        }
    }
}

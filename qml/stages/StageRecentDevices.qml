import QtQuick
import Kivo.Style
import Handler.Task 1.0
import Handler.RecentDevices 1.0
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/navigation"
import "qrc:/screens"
import "../scripts/page_creation.js" as PageCreation

// The "Device history" tab: the devices of the local history, their stored entries and the
// viewers of those entries, without a connected device. The handler reads the files and
// announces each page; the stage creates it, fills it from the handler's models and pushes it.
BaseStage {
    id: stageRecentDevices

    readonly property alias stack: stackNavigation
    readonly property alias handler: recentDevicesHandler
    readonly property alias busyIndicator: busyIndicator

    // Bindings that keep a page the stack's size.
    function stackSize() {
        return {
            width: function() { return stackNavigation.width },
            height: function() { return stackNavigation.height }
        }
    }

    function pushPage(component, properties) {
        const page = PageCreation.create(component, stageRecentDevices, properties, stackSize())
        if (!page) {
            console.warn("StageRecentDevices: a page could not be created:", component.errorString())
            return null
        }
        stackNavigation.push(page)
        return page
    }

    // The plot page is filled before it is shown, so that it opens with the whole recording.
    function createPlotPage(task) {
        const h = recentDevicesHandler
        const page = PageCreation.create(screenHistoryViewPlot, stageRecentDevices, { subTitle: task.subtitle() }, stackSize())
        if (!page) {
            console.warn("StageRecentDevices: the plot page could not be created:", screenHistoryViewPlot.errorString())
            return null
        }
        const variables = h.plotVariableListModel
        for (let i = 0; i < variables.rows(); ++i) {
            const row = variables.get(i)
            if (!row.isSelected)
                continue
            const groupEntries = row.groupEntries || []
            if (groupEntries.length === 0) {
                const k = Math.round(Math.log2(row.internalId))
                page.addPlot(row.displayName, row.axis, AppStyle.chartColors[k % AppStyle.chartColors.length], [], [])
            } else {
                page.addPlot(row.displayName, row.axis, AppStyle.intensityChartColors[i % AppStyle.intensityChartColors.length],
                             groupEntries, row.styles)
            }
        }
        page.setTimeRange(task.firstTime(), task.lastTime())
        for (let more = task.selectAll(page.pointsPerSecond / 3); more; more = task.nextRow())
            page.addValues(task.currentTime(), task.currentValues())
        page.updateAxisScale()
        page.exportData.connect(function(name) { h.exportRecording(name) })
        stackNavigation.push(page)
        return page
    }

    function handleTask(task) {
        const h = recentDevicesHandler
        let page = null
        switch (task.type) {
        case Task.HISTORY_LIST_DEVICE_DATA:
            page = pushPage(screenHistorySelectEntry, { subTitle: task.subtitle(), model: h.deviceHistoryListModel })
            if (page) {
                page.showPlotEntry.connect(function(uuid) { h.showRecording(uuid) })
                page.showParameterEntry.connect(function(uuid) { h.showParameter(uuid) })
                page.showAutoLearnEntry.connect(function(uuid) { h.showAutoLearnDataList(uuid) })
            }
            break
        case Task.HISTORY_VIEW_PLOT:
            createPlotPage(task)
            break
        case Task.HISTORY_VIEW_PARAMETERS:
            pushPage(screenHistoryViewParameter, { subTitle: task.subtitle(), model: h.parameterListModel })
            break
        case Task.HISTORY_VIEW_AUTOLEARN_DATA:
            page = pushPage(screenHistoryViewAutoLearnData, {
                subTitle: task.subtitle(),
                model: h.autoLearnListModel,
                filterModel: h.filterListModel
            })
            if (page)
                page.showEntry.connect(function(uuid) { h.selectAutoLearnData(uuid) })
            break
        default:
            break
        }
    }

    objectName: "stageRecentDevices"
    title: stackNavigation.currentItem ? stackNavigation.currentItem.title : ""
    subTitle: stackNavigation.currentItem ? stackNavigation.currentItem.subTitle : ""
    isActive: stackNavigation.depth > 1
    titleComponent: stackNavigation.currentItem && stackNavigation.currentItem.titleComponent
                    ? stackNavigation.currentItem.titleComponent : ownTitle

    Keys.onBackPressed: function(event) {
        event.accepted = isActive
        if (isActive && stackNavigation.canGoBackward)
            stackNavigation.goBackward()
    }

    RecentDevicesHandler {
        id: recentDevicesHandler
        objectName: "recentDevicesHandler"
    }

    Connections {
        target: recentDevicesHandler

        function onNextTask(task) { stageRecentDevices.handleTask(task) }
        function onTaskInProgressChanged() {
            if (!recentDevicesHandler.taskInProgress)
                busyIndicator.showSuccess = true
        }
    }

    Component {
        id: ownTitle

        TitleRow {
            objectName: "recentDevicesTitleRow"
            titleText: stageRecentDevices.title
            subTitleText: stackNavigation.currentItem ? stackNavigation.currentItem.subTitle : ""
            backButtonVisible: stageRecentDevices.isActive
            forwardButtonVisible: stackNavigation.canGoForward

            onBackButtonClicked: {
                if (stackNavigation.canGoBackward)
                    stackNavigation.goBackward()
            }
            onForwardButtonClicked: {
                if (stackNavigation.canGoForward)
                    stackNavigation.goForward()
            }
        }
    }

    StackViewNavigation {
        id: stackNavigation
        objectName: "recentDevicesStack"
        anchors.fill: parent
        enabled: !recentDevicesHandler.isBusy
        initialItem: ScreenHistorySelectDevice {
            objectName: "historySelectDevicePage"
            model: recentDevicesHandler.deviceListModel
            onShowEntry: (uuid) => recentDevicesHandler.listHistoryOfDevice(uuid)
        }
    }

    CustomBusyIndicator {
        id: busyIndicator
        objectName: "recentDevicesBusyIndicator"
        anchors.centerIn: parent
        running: recentDevicesHandler.isBusy
        progress: recentDevicesHandler.progress
        showProgress: recentDevicesHandler.hasProgress
        message: recentDevicesHandler.workMessage
        showMessage: recentDevicesHandler.hasWorkMessage
        isSuccessFull: recentDevicesHandler.taskSucceeded
        resultMessage: recentDevicesHandler.taskMessage
        onVisibleChanged: {
            if (!visible)
                showSuccess = false
        }
        onCloseConfirmed: recentDevicesHandler.confirmTaskResult()
    }

    Component { id: screenHistorySelectEntry; ScreenHistorySelectEntry {} }
    Component { id: screenHistoryViewPlot; ScreenHistoryViewPlot {} }
    Component { id: screenHistoryViewParameter; ScreenHistoryViewParameter {} }
    Component { id: screenHistoryViewAutoLearnData; ScreenHistoryViewAutoLearnData {} }
}

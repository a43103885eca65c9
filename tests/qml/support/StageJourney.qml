import QtQuick
import Kivo.Style
import "qrc:/stages"

// The program's interface for a journey through the real handlers: the main stage as the main
// window shows it, with the window's background, its connection stage's handler served by a
// simulated monitor and every hub it opens prepared for that monitor before its init. The
// run's home (and with it the application-data folders) is fresh for each test program run.
//
//   StageJourney { id: journey; monitor: credentialMonitor }
//   journey.start()                                  // serves the connection handler
//   mouseClick(journey.find("interfaceRowUsb"))     // the user's way in
//   tryVerify(function() { return journey.hub() !== null })
//
// monitor: any test monitor of Kivo.Test with serve(connectionHandler) and
// prepareHub(deviceInteractionHandler) (SimulatedMonitor, CredentialMonitor).
Rectangle {
    id: journey

    property QtObject monitor: null
    readonly property alias main: stageMain
    readonly property alias connection: stageMain.connectionStage
    readonly property int hubsOpened: stageMain.hubsOpened

    // Hands the connection stage's handler to the monitor; false when it does not take it.
    function start() {
        return monitor !== null && monitor.serve(connection.handler)
    }

    // The object of this name in the interface (pages, dialogs, popups included), or null.
    function find(name) { return findIn(stageMain, name) }

    // Breadth first, each object once: an item's children are also in its data, so a plain
    // walk would visit deep objects exponentially often.
    function findIn(item, name) {
        const seen = new Set()
        let level = item ? [item] : []
        while (level.length > 0) {
            const next = []
            for (const node of level) {
                if (!node || seen.has(node))
                    continue
                seen.add(node)
                if (node.objectName === name)
                    return node
                for (const list of [node.children || [], node.data || [], node.contentChildren || []]) {
                    for (let i = 0; i < list.length; ++i)
                        next.push(list[i])
                }
                if (node.contentItem)
                    next.push(node.contentItem)
            }
            level = next
        }
        return null
    }

    // The hub on the connection stack, or null while none is shown.
    function hub() {
        const current = connection.stack.currentItem
        return current && current.objectName === "stageDeviceInteraction" ? current : null
    }

    // The title row the main stage's header shows now.
    function headerRow() { return find("titleLoader").item }

    anchors.fill: parent
    color: AppStyle.colorBackground

    StageMain {
        id: stageMain

        property int hubsOpened: 0

        anchors.fill: parent
        hubStageFactory: preparedHub
    }

    Component {
        id: preparedHub
        StageDeviceInteraction {
            Component.onCompleted: {
                if (journey.monitor)
                    journey.monitor.prepareHub(handler)
                ++stageMain.hubsOpened
            }
        }
    }
}

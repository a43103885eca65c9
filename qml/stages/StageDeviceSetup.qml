import QtQuick
import "qrc:/simple_controls"
import "qrc:/navigation"

// The device setup (automatic or expert) on the hub's stack.
// Stand-in with the inputs and signals the hub wires; its content comes later.
BaseStage {
    id: stageDeviceSetup

    property var initializingTask: null
    property string customName: ""
    property int activeRange: 0
    property int numberOfRanges: 0
    property bool userIsSafetyExpert: false
    property bool hasHarmonicDetection: false
    property bool hasThresholds: false
    property bool hasUVFilter: false
    property bool hasIRFilter: false
    property string safetyTag: ""
    property int userType: 0
    property real userRoles: 0
    readonly property alias stack: stackNavigation

    signal requestLogin()
    signal finished()

    function startAutoSetup() {}
    function startExpertSetup() {}

    objectName: "stageDeviceSetup"
    isActive: stackNavigation.depth > 0

    StackViewNavigation {
        id: stackNavigation
        anchors.fill: parent
    }
}

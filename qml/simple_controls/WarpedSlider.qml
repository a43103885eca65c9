import QtQuick
import Kivo.Style

// A slider on the caller's scale: the handle runs over warp(from) to warp(to), and a user's
// drag yields warpBack(position), clamped to the range. warp and warpBack must be inverse and
// increasing. A value written from outside is kept as written (clamped to the range): a round
// trip through the scale would shift it where warpBack rounds up.
Item {
    id: root

    property real from: 0
    property real to: 100
    property real stepSize: 1
    property real value: 0
    property var warp: function(x) { return x }
    property var warpBack: function(y) { return y }
    readonly property alias pressed: inner.pressed

    implicitWidth: inner.implicitWidth
    implicitHeight: inner.implicitHeight

    function clamped(v) {
        return Math.max(from, Math.min(v, to))
    }

    function followValue() {
        const inRange = clamped(value)
        if (inRange !== value) {
            value = inRange
            return
        }
        inner.value = warp(value)
    }

    onValueChanged: followValue()
    onFromChanged: followValue()
    onToChanged: followValue()
    Component.onCompleted: followValue()

    CustomSlider {
        id: inner
        objectName: "warpedSliderInner"
        anchors.fill: parent
        from: root.warp(root.from)
        to: root.warp(root.to)
        // The handle snaps to the place of the value the drag gave.
        onMoved: {
            root.value = root.clamped(root.warpBack(value))
            root.followValue()
        }
        onFromChanged: root.followValue()
        onToChanged: root.followValue()
    }
}

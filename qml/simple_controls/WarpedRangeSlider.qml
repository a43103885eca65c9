import QtQuick
import QtQuick.Controls
import Kivo.Style

// A range slider on the caller's scale, handle by handle as WarpedSlider: a user's drag yields
// warpBack(position) clamped to the range; values written from outside are kept as written
// (clamped to the range), so a value read from a device is never rewritten one higher by the
// scale's rounding. Until written, firstValue follows from and secondValue follows to.
Item {
    id: root

    property real from: 0
    property real to: 100
    property real stepSize: 1
    property real firstValue: from
    property real secondValue: to
    property var warp: function(x) { return x }
    property var warpBack: function(y) { return y }
    property bool showFirstHandle: true

    implicitWidth: inner.implicitWidth
    implicitHeight: inner.implicitHeight

    function clamped(v) {
        return Math.max(from, Math.min(v, to))
    }

    function followValues() {
        const first = clamped(firstValue)
        const second = clamped(secondValue)
        if (first !== firstValue || second !== secondValue) {
            firstValue = first
            secondValue = second
            return
        }
        inner.setValues(warp(firstValue), warp(secondValue))
    }

    onFirstValueChanged: followValues()
    onSecondValueChanged: followValues()
    onFromChanged: followValues()
    onToChanged: followValues()
    Component.onCompleted: followValues()

    CustomRangeSlider {
        id: inner
        objectName: "warpedRangeSliderInner"
        anchors.fill: parent
        from: root.warp(root.from)
        to: root.warp(root.to)
        snapMode: RangeSlider.SnapAlways
        onFromChanged: root.followValues()
        onToChanged: root.followValues()

        first.onMoved: {
            // A hidden handle is not the user's to move (a press near it may catch it).
            if (root.showFirstHandle)
                root.firstValue = root.clamped(root.warpBack(first.value))
            root.followValues()
        }
        second.onMoved: {
            root.secondValue = root.clamped(root.warpBack(second.value))
            root.followValues()
        }

        Binding {
            target: inner.first.handle
            property: "visible"
            value: root.showFirstHandle
        }
    }
}

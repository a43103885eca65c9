import QtQuick
import "qrc:/simple_controls"

// A tumbler over the whole numbers limits[0] to limits[1], without wrap: the entry at index i
// holds limits[0] + i. When the limits change, the tumbler keeps the value it showed while
// that value is still allowed, else it shows the nearest allowed one.
//
//   LimitedTumbler { id: minutes; limits: hours.value === 0 ? [10, 59] : [0, 59]; suffix: " min" }
//   minutes.show(10); minutes.value
CustomTumbler {
    id: tumbler

    property var limits: [0, 0]
    // The value shown; follows the user's turns and survives changes of the limits.
    readonly property int value: held.value

    // Read from the limits at each use: a handler of their change runs before bindings on them.
    function lowest() { return limits[0] }
    function highest() { return Math.max(limits[0], limits[1]) }

    function clamped(value) {
        return Math.min(Math.max(value, lowest()), highest())
    }

    // Turns the tumbler to the value, or to the nearest allowed one.
    function show(value) {
        held.value = clamped(value)
        held.adjusting = true
        // Turning the view needs the view's entries; until it has them the index alone is set.
        if (count > held.value - lowest())
            setCurrentIndex(held.value - lowest())
        else
            currentIndex = held.value - lowest()
        held.adjusting = false
    }

    // New entries put the index back to their start; the value shown stays.
    function relimit() {
        const keep = held.value
        held.adjusting = true
        model = entries(lowest(), highest())
        held.adjusting = false
        show(keep)
    }

    function entries(from, to) {
        const list = []
        for (let v = from; v <= to; ++v)
            list.push(v)
        return list
    }

    QtObject {
        id: held
        property int value: 0
        // Set while the index is set here or the model changes, so that the tumbler's own
        // index changes in that time are no turns of the user.
        property bool adjusting: false
        property bool complete: false
    }

    wrap: false

    onLimitsChanged: {
        if (held.complete)
            relimit()
    }
    onCurrentIndexChanged: {
        if (!held.adjusting && currentIndex >= 0 && currentIndex < count)
            held.value = lowest() + currentIndex
    }
    Component.onCompleted: {
        held.complete = true
        relimit()
    }
}

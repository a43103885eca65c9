import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// The flame failure detection time in seconds, on a tumbler of 0.5 to 5.0 s. The tumbler shows
// the value held: a written value off the list (read from a device) gets an entry of its own
// and is held until the user turns the tumbler. Devices count in hundredths of a second:
// fromHundredths() and hundredths() convert, rounding.
CustomTumbler {
    id: ffdtSelector

    property real selectedFFDT: 1.0
    readonly property var ffdtList: [0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 4.5, 5.0]

    // The tumbler's entries: the list, with the held value in its place when it is off the list.
    property var entries: ffdtList
    // Set while the tumbler follows the held value or the user's turn sets it, so that neither
    // writes back to the other.
    property bool following: false
    // The tumbler's view exists only once the component is complete.
    property bool ready: false

    function fromHundredths(value) {
        selectedFFDT = value / 100
    }

    function hundredths() {
        return Math.round(selectedFFDT * 100)
    }

    function entryText(seconds) {
        // One decimal at least, so that 1.0 does not read "1".
        return Math.round(seconds * 10) === seconds * 10 ? seconds.toFixed(1) : String(seconds)
    }

    function entriesWith(value) {
        const onList = ffdtList.some(function(entry) { return Math.abs(entry - value) < 1e-9 })
        if (onList || !isFinite(value))
            return ffdtList
        return ffdtList.concat([value]).sort(function(a, b) { return a - b })
    }

    function indexOfValue(list, value) {
        for (let i = 0; i < list.length; ++i) {
            if (Math.abs(list[i] - value) < 1e-9)
                return i
        }
        return -1
    }

    function followSelection() {
        if (!ready)
            return
        const list = entriesWith(selectedFFDT)
        following = true
        if (list.length !== entries.length || list.some(function(v, i) { return v !== entries[i] }))
            entries = list
        following = false
        showHeld()
    }

    // Turns the tumbler to the entry of the value held.
    function showHeld() {
        if (!ready)
            return
        const index = indexOfValue(entries, selectedFFDT)
        if (index < 0 || index === currentIndex)
            return
        following = true
        setCurrentIndex(index)
        following = false
    }

    // The user's turn: the value becomes the entry turned to; the entries stay.
    function takeTurn(index) {
        if (index < 0 || index >= entries.length)
            return
        following = true
        if (index !== currentIndex)
            currentIndex = index
        selectedFFDT = entries[index]
        following = false
    }

    model: entries.map(entryText)
    suffix: qsTrId("label_suffix_time_seconds")
    wrap: false

    onSelectedFFDTChanged: {
        if (!following)
            followSelection()
    }
    onCurrentIndexChanged: {
        if (following)
            return
        if (moving)
            takeTurn(currentIndex)
        else
            // The tumbler moved by itself (a new model puts it back to the start): back to the
            // value held.
            Qt.callLater(showHeld)
    }
    onMovingChanged: {
        if (!moving && !following)
            takeTurn(currentIndex)
    }
    Keys.onUpPressed: function(event) {
        takeTurn(Math.max(0, currentIndex - 1))
        event.accepted = true
    }
    Keys.onDownPressed: function(event) {
        takeTurn(Math.min(entries.length - 1, currentIndex + 1))
        event.accepted = true
    }
    Component.onCompleted: {
        ready = true
        followSelection()
    }
}

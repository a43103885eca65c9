import QtQuick
import QtQuick.Controls
import Kivo.Style

// A scroll view that can scroll to its end (scrollDown), to its top (scrollUp) or just far
// enough to show an item (ensureVisible).
ScrollView {
    id: view

    property bool animateScrolling: false
    readonly property real scrollPosition: verticalBar.position

    // Set by scrollDown (and scrollUp) when they animate; the next finished animation clears it.
    property bool __animateNextScroll: false

    // Scrolls to the end of the content 100 ms from now, once content added just before the
    // call has taken its size.
    function scrollDown() {
        __animateNextScroll = animateScrolling
        scrollDownDelay.restart()
    }

    function scrollUp() {
        __animateNextScroll = animateScrolling
        verticalBar.position = 0.0
    }

    // Scrolls the least distance that shows the whole item; an item taller than the view
    // gets its top and its bottom term both. Measured in the view's own coordinates, where a
    // pixel is a pixel of scrolling even when the view or the item is scaled.
    function ensureVisible(itemToView) {
        if (!itemToView || contentHeight <= availableHeight)
            return
        const maximum = 1.0 - verticalBar.size
        const scale = maximum / (contentHeight - availableHeight)
        const itemTop = itemToView.mapToItem(view, 0, 0).y
        const itemBottom = itemToView.mapToItem(view, 0, itemToView.height).y
        let change = 0
        if (itemTop < 0)
            change += itemTop * scale
        if (itemBottom > view.height)
            change += (itemBottom - view.height) * scale
        verticalBar.position = Math.max(0.0, Math.min(verticalBar.position + change, maximum))
    }

    ScrollBar.vertical: ScrollBar {
        id: verticalBar
        objectName: "scrollViewBar"
        parent: view
        x: view.mirrored ? 0 : view.width - width
        y: view.topPadding
        height: view.availableHeight
        active: view.ScrollBar.horizontal.active

        Behavior on position {
            enabled: view.__animateNextScroll
            NumberAnimation {
                duration: 150
                onRunningChanged: if (!running) view.__animateNextScroll = false
            }
        }
    }

    Timer {
        id: scrollDownDelay
        interval: 100
        onTriggered: verticalBar.position = 1.0 - verticalBar.size
    }
}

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

    // Scrolls the least distance that shows the whole item; of an item taller than the view
    // the top is shown. Measured in the content's own coordinates, so that a scaled ancestor
    // of the view or a scaled item is judged by the distance the view actually scrolls.
    function ensureVisible(itemToView) {
        const flickable = view.contentItem
        if (!itemToView || !flickable || contentHeight <= availableHeight)
            return
        const content = flickable.contentItem
        const itemTop = itemToView.mapToItem(content, 0, 0).y
        const itemBottom = itemToView.mapToItem(content, 0, itemToView.height).y
        const visibleTop = flickable.contentY
        const visibleBottom = visibleTop + flickable.height
        let top = visibleTop
        if (itemBottom > visibleBottom)
            top += itemBottom - visibleBottom
        if (itemTop < top)
            top = itemTop
        const maximum = Math.max(0.0, 1.0 - verticalBar.size)
        verticalBar.position = Math.max(0.0, Math.min((top - flickable.originY) / flickable.contentHeight, maximum))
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

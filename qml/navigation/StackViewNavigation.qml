import QtQuick
import QtQuick.Controls

// The page stack of a stage: a StackView with a forward history, so that the user can step
// back to an earlier page and forward again to the page just left. Pages (CustomPage) may
// declare beforeLeave() (only an exact true lets the page go), onLeave() and onEntered(), and
// receive this object in their stackView property when pushed; all of these are optional.
//
// Pages pushed as instances stay owned by the stage that created them: the stack destroys a
// page only in clear() and clearHistory().
Item {
    id: stackNavigation

    readonly property int depth: stack.depth
    readonly property bool canGoBackward: stack.depth > 1
    readonly property bool canGoForward: forwardHistory.length > 0
    property alias initialItem: stack.initialItem
    readonly property alias currentItem: stack.currentItem
    // A page is moving in or out; the stack takes no click meanwhile.
    readonly property alias busy: stack.busy

    // The pages left by stepping back, the one left last at the end. A plain list: a page its
    // owner destroyed meanwhile reads as null here and is skipped.
    property var forwardHistory: []

    // A page came into view (pushed, or brought back by forward) or went out of it (stepped
    // back from, popped, or taken off by clear()), after the page itself was told.
    signal pageEntered(var page)
    signal pageLeft(var page)

    // Puts item on top. The pages that could be reached by forward are destroyed.
    function push(item) {
        if (!item)
            return
        clearHistory()
        setStackView(item)
        stack.push(item)
        callPage(item, "onEntered")
        pageEntered(item)
    }

    // Steps back to the page below, keeping the page left in the forward history, if it lets
    // itself be left. Nothing happens on the bottom page.
    function goBackward() {
        if (stack.depth <= 1 || !mayLeave(stack.currentItem))
            return
        const page = stack.pop()
        if (!page)
            return
        forwardHistory = forwardHistory.concat([page])
        callPage(page, "onLeave")
        pageLeft(page)
    }

    // Brings back the page left last, the same object with its state. Nothing happens with an
    // empty history.
    function goForward() {
        let page = null
        while (!page && forwardHistory.length > 0) {
            page = forwardHistory[forwardHistory.length - 1]
            forwardHistory = forwardHistory.slice(0, -1)
        }
        if (!page)
            return
        stack.push(page)
        callPage(page, "onEntered")
        pageEntered(page)
    }

    // Takes the current page off the stack for good, if it lets itself be left; the page is
    // released to its owner (or the script engine), not destroyed here.
    function pop() {
        if (stack.depth <= 1 || !mayLeave(stack.currentItem))
            return
        const page = stack.pop()
        if (!page)
            return
        callPage(page, "onLeave")
        pageLeft(page)
        gc()
    }

    function replace(item) {
        if (item)
            stack.replace(item)
    }

    // Back to the bottom page: every other page and the history are destroyed.
    function clear() {
        clearHistory()
        while (stack.depth > 1) {
            const page = stack.pop(StackView.Immediate)
            if (!page)
                break
            pageLeft(page)
            destroyPage(page)
        }
        gc()
    }

    function clearHistory() {
        const pages = forwardHistory
        forwardHistory = []
        for (let i = pages.length - 1; i >= 0; --i) {
            if (pages[i])
                destroyPage(pages[i])
        }
        gc()
    }

    // A page without beforeLeave(), or whose beforeLeave() fails, may be left; one that runs
    // to its end without answering exactly true stays.
    function mayLeave(page) {
        let answer = true
        try {
            if (page && typeof page.beforeLeave === "function")
                answer = page.beforeLeave()
        } catch (error) {
            console.warn("StackViewNavigation: beforeLeave() failed:", error)
            answer = true
        }
        return answer === true
    }

    function callPage(page, name) {
        try {
            if (page && typeof page[name] === "function")
                page[name]()
        } catch (error) {
            console.warn("StackViewNavigation: " + name + "() failed:", error)
        }
    }

    function setStackView(page) {
        try {
            if ("stackView" in page)
                page.stackView = stackNavigation
        } catch (error) {
            // A page without the property, or with one of another type, is not told.
        }
    }

    // Declared pages cannot be destroyed; they stay with their owner.
    function destroyPage(page) {
        try {
            page.destroy()
        } catch (error) {
            console.warn("StackViewNavigation: a page could not be destroyed:", error)
        }
    }

    StackView {
        id: stack
        objectName: "navigationStackView"
        anchors.fill: parent
    }
}

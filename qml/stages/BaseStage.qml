import QtQuick
import "qrc:/simple_controls"

// The base of every stage: a page group with a page stack of its own, shown inside the page
// stack or swipe view of an enclosing stage. It tells the enclosing stage which title row to
// show (titleComponent), whether it owns the navigation now (isActive) and asks to be left
// through goBackward().
CustomPage {
    id: stage

    // The configured title row the enclosing stage's header loads while this stage is in front.
    property Component titleComponent: null
    // Set by the enclosing stage: its page stack can leave this stage.
    property bool canGoBackward: false
    // Read by the main stage's title row to offer its forward button.
    property bool canGoForward: false
    // The stage shows a page deeper than its first one; the enclosing stage then hides its own
    // title row and tabs and shows this stage's title row.
    property bool isActive: false

    signal goBackward()
    signal goForward()
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// Range tabs over four pages, one per range A to D; pages of ranges the device lacks stay
// hidden. Pages change only through the tabs or currentIndex, never by a swipe.
ColumnLayout {
    id: view

    property alias currentIndex: tabBar.currentIndex
    property int numberOfRanges: 4
    property int currentRange: 0
    property alias contentA: pageA.contentItem
    property alias contentB: pageB.contentItem
    property alias contentC: pageC.contentItem
    property alias contentD: pageD.contentItem

    spacing: 0

    Component.onCompleted: {
        tabBar.currentIndex = currentRange
        pages.currentIndex = currentRange
    }

    RangeTabBar {
        id: tabBar
        objectName: "rangeTabBar"
        Layout.fillWidth: true
        numberOfRanges: view.numberOfRanges
        currentRange: view.currentRange
        onCurrentIndexChanged: {
            if (pages.currentIndex !== currentIndex)
                pages.currentIndex = currentIndex
        }
    }

    SwipeView {
        id: pages
        objectName: "rangePages"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        interactive: false
        onCurrentIndexChanged: {
            if (tabBar.currentIndex !== currentIndex)
                tabBar.currentIndex = currentIndex
        }

        Control { id: pageA; objectName: "rangePageA"; visible: view.numberOfRanges >= 1 }
        Control { id: pageB; objectName: "rangePageB"; visible: view.numberOfRanges >= 2 }
        Control { id: pageC; objectName: "rangePageC"; visible: view.numberOfRanges >= 3 }
        Control { id: pageD; objectName: "rangePageD"; visible: view.numberOfRanges >= 4 }
    }
}

import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"

// A tab per measurement range of the device (four at most); the device's active range is
// framed by arrow heads. The selected tab (currentIndex) is independent of the active range.
CustomTabBar {
    id: tabBar

    property int numberOfRanges: 4
    property int currentRange: 0
    readonly property var rangeNames: [qsTrId("tool_button_range_a"), qsTrId("tool_button_range_b"),
        qsTrId("tool_button_range_c"), qsTrId("tool_button_range_d")]
    readonly property var rangeIcons: ["qrc:/img/range_a.svg", "qrc:/img/range_b.svg",
        "qrc:/img/range_c.svg", "qrc:/img/range_d.svg"]

    Repeater {
        model: Math.max(0, Math.min(4, tabBar.numberOfRanges))

        CustomTabButton {
            required property int index

            objectName: "rangeTab" + index
            icon.source: tabBar.rangeIcons[index]
            text: index === tabBar.currentRange ? "> > > " + tabBar.rangeNames[index] + " < < <"
                                                : tabBar.rangeNames[index]
        }
    }
}

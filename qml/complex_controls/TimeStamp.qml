import QtQuick
import QtQuick.Controls
import Kivo.Style

// One time line: operating time, " - ", wall-clock time, relative time (left to right). The
// row is laid out from the right, so a narrow row drops the relative time first, then the
// wall-clock time; the operating time always stays. A label shows only while everything it
// needs fits: its own text, the labels before it and the gaps between them (the separator
// included), so that nothing runs out of the row over its neighbours.
Row {
    id: row

    property string operatingTime
    property string wallClockTime
    property string relativeTime

    readonly property real operatingTimeWidth: operatingTime !== "" ? operatingTimeLabel.implicitWidth : 0
    readonly property real wallClockNeeds: operatingTimeWidth + wallClockLabel.implicitWidth
        + (operatingTime !== "" ? separatorLabel.implicitWidth + 2 * spacing : 0)
    readonly property bool wallClockFits: wallClockNeeds <= width
    readonly property bool relativeTimeFits: wallClockFits
        && wallClockNeeds + spacing + relativeTimeLabel.implicitWidth <= width

    component TimeLabel: Label {
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        verticalAlignment: Text.AlignVCenter
        font.family: monoFont.name
        font.pixelSize: AppStyle.fontSizeTertiaryText
        font.weight: AppStyle.fontWeightSecondaryText
        color: AppStyle.colorForegroundAlt
    }

    layoutDirection: Qt.RightToLeft
    spacing: AppStyle.standardMargin

    TimeLabel {
        id: relativeTimeLabel
        objectName: "timeStampRelative"
        opacity: enabled ? 1.0 : 0.3
        text: row.relativeTime !== "" ? "(" + row.relativeTime + ")" : ""
        visible: row.relativeTimeFits && text !== ""
    }

    TimeLabel {
        id: wallClockLabel
        objectName: "timeStampWallClock"
        opacity: enabled ? 1.0 : 0.3
        text: "🕑" + (row.wallClockTime !== "" ? row.wallClockTime : "--:--:--")
        visible: row.wallClockFits
    }

    TimeLabel {
        id: separatorLabel
        objectName: "timeStampSeparator"
        text: " - "
        visible: wallClockLabel.visible && operatingTimeLabel.visible
    }

    TimeLabel {
        id: operatingTimeLabel
        objectName: "timeStampOperatingTime"
        opacity: enabled ? 1.0 : 0.3
        text: row.operatingTime
        visible: row.operatingTime !== ""
    }
}

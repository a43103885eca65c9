import QtQuick
import Kivo.Style

// The flame intensity on a coloured scale that ends at maxIntensityFactor × threshold: the
// scale shows from the left up to the intensity, a line marks the threshold, and two dots
// mark the lowest and the highest intensity of the last 2.5 s (ten samples, one per tick).
Item {
    id: control

    property real intensity: 10000
    property real threshold: 8500
    property real maxIntensityFactor: 4
    property alias backgroundColor: cover.color

    readonly property real stripWidth: width - 2 * AppStyle.standardMargin
    // Where the intensity lies on the scale, 0 at its start and 1 at its end. Without a
    // threshold (settings not read yet) no intensity gives 0/0: an intensity of 0 stays at the
    // start; a positive one counts as beyond the end.
    function scaleShare(value) {
        const end = threshold * maxIntensityFactor
        if (value <= 0)
            return 0
        return value / end
    }

    // One sample of the history: the current intensity, then both dots from the samples held.
    function takeSample() {
        history.add(intensity)
        const lowest = scaleShare(history.minimum())
        const highest = scaleShare(history.maximum())
        minimumDot.offset = stripWidth * Math.min(1, lowest) + AppStyle.standardMargin
        minimumDot.opacity = dotOpacity(lowest)
        maximumDot.offset = stripWidth * Math.min(1, highest) + AppStyle.standardMargin
        maximumDot.opacity = dotOpacity(highest)
    }

    function dotOpacity(share) {
        return Math.max(0, Math.min(1, 1 - (share - 0.8) * 5))
    }

    opacity: enabled ? 1.0 : 0.3

    // The last ten samples.
    QtObject {
        id: history

        property var list: [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
        property int length: 0
        property int index: 0

        function add(sample) {
            if (index >= 10)
                index = 0
            list[index] = sample
            index = index + 1
            length = Math.min(length + 1, 10)
        }

        function minimum() {
            let result = 200000000
            for (let i = 0; i < length; ++i)
                result = Math.min(result, list[i])
            return result
        }

        function maximum() {
            let result = 0
            for (let i = 0; i < length; ++i)
                result = Math.max(result, list[i])
            return result
        }

        function reset() {
            length = 0
            index = 0
        }
    }

    Timer {
        id: sampleTimer
        objectName: "intensitySampleTimer"
        interval: 250
        repeat: true
        running: true
        onTriggered: control.takeSample()
    }

    Rectangle {
        id: frame
        objectName: "intensityFrame"
        anchors.fill: parent
        color: cover.color
        border.color: AppStyle.colorForeground
        radius: AppStyle.standardRadius
    }

    Rectangle {
        id: strip
        objectName: "intensityScale"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        radius: AppStyle.standardRadius
        clip: true
        opacity: control.opacity === 1.0 ? 1 : 0
        visible: opacity > 0
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.00; color: "#FF0202" }
            GradientStop { position: 0.20; color: "#FF0202" }
            GradientStop { position: 0.30; color: "#FFC102" }
            GradientStop { position: 0.40; color: "#FFC102" }
            GradientStop { position: 0.50; color: "#60FF02" }
            GradientStop { position: 0.80; color: "#60FF02" }
            GradientStop { position: 1.00; color: "transparent" }
        }

        Rectangle {
            id: cover
            objectName: "intensityCover"
            anchors.right: parent.right
            y: -1
            height: parent.height + 2
            width: Math.max(0, control.stripWidth * (1 - control.scaleShare(control.intensity)))
            color: AppStyle.colorBackground
            border.width: 2
            border.color: color
            Behavior on width { NumberAnimation { duration: 500; easing.type: Easing.InOutCubic } }
        }
    }

    Rectangle {
        id: thresholdMark
        objectName: "intensityThresholdMark"
        x: AppStyle.standardMargin + control.stripWidth / control.maxIntensityFactor
        width: 1
        height: parent.height
        color: AppStyle.colorForeground
    }

    Rectangle {
        id: minimumDot
        objectName: "intensityMinimumDot"
        property real offset: AppStyle.standardMargin
        x: offset - width / 2
        y: control.height - AppStyle.standardMargin - height / 2
        width: 10
        height: 10
        radius: 5
        color: AppStyle.colorForeground
        visible: control.enabled
        Behavior on offset { NumberAnimation { duration: 500; easing.type: Easing.InOutCubic } }
    }

    Rectangle {
        id: maximumDot
        objectName: "intensityMaximumDot"
        property real offset: AppStyle.standardMargin
        x: offset - width / 2
        y: AppStyle.standardMargin - height / 2
        width: 10
        height: 10
        radius: 5
        color: AppStyle.colorForeground
        visible: control.enabled
        Behavior on offset { NumberAnimation { duration: 500; easing.type: Easing.InOutCubic } }
    }
}

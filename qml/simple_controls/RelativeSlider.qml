import QtQuick
import Kivo.Style

// A jog strip under another slider for fine adjustment: every 10 px of drag or flick move the
// slider's value by one step, whatever its range. Dragging right raises the value. The arrows
// never move; they light up with the flick's speed.
Item {
    id: root

    // The slider to drive: anything with from, to, stepSize, value and pressed.
    property var slider: null

    readonly property real pixelsPerStep: 10
    readonly property real stripHeight: AppStyle.standardButtonHeight / 2
    readonly property int velocitySteps: flick.velocitySteps

    // Keeps the strip's own position writes from writing the value back.
    property bool synchronising: false

    // The strip moved the slider's value (as the slider's own moved() does for its handle).
    signal moved()

    implicitHeight: stripHeight

    function stepCount() {
        if (!slider || !(slider.stepSize > 0))
            return 0
        return Math.max(0, (slider.to - slider.from) / slider.stepSize)
    }

    function updateFromSlider() {
        if (!slider || !(slider.stepSize > 0))
            return
        synchronising = true
        flick.contentX = flick.contentWidth - flick.width - (slider.value - slider.from) / slider.stepSize * pixelsPerStep
        synchronising = false
    }

    function updateSlider() {
        if (synchronising || !slider || !(slider.stepSize > 0))
            return
        const steps = Math.floor((flick.contentWidth - flick.width - flick.contentX) / pixelsPerStep)
        // Overshoot past the strip's ends asks for values beyond the range: they end at its ends.
        const value = Math.max(slider.from, Math.min(slider.from + steps * slider.stepSize, slider.to))
        if (value === slider.value)
            return
        slider.value = value
        moved()
    }

    Component.onCompleted: updateFromSlider()
    onSliderChanged: updateFromSlider()

    Connections {
        target: root.slider
        ignoreUnknownSignals: true
        function onValueChanged() {
            if (!flick.flicking && !root.slider.pressed)
                root.updateFromSlider()
        }
        function onPressedChanged() {
            if (!root.slider.pressed)
                root.updateFromSlider()
        }
        function onFromChanged() { root.updateFromSlider() }
        function onToChanged() { root.updateFromSlider() }
        function onStepSizeChanged() { root.updateFromSlider() }
    }

    Rectangle {
        id: strip
        objectName: "relativeSliderStrip"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.stripHeight
        clip: true
        color: AppStyle.colorPrimary
        border.color: AppStyle.colorForeground
        radius: AppStyle.standardRadius

        Row {
            anchors.centerIn: parent
            spacing: 0

            Row {
                layoutDirection: Qt.RightToLeft
                Repeater {
                    model: 5
                    ColoredImage {
                        required property int index
                        objectName: "relativeSliderLeftArrow" + index
                        width: strip.height - 2 * AppStyle.standardMargin
                        height: width
                        source: "qrc:/img/arrow_left.svg"
                        color: flick.velocitySteps > index ? AppStyle.colorAccent : AppStyle.colorBackground
                    }
                }
            }
            Item { width: 20; height: 1 }
            Row {
                Repeater {
                    model: 5
                    ColoredImage {
                        required property int index
                        objectName: "relativeSliderRightArrow" + index
                        width: strip.height - 2 * AppStyle.standardMargin
                        height: width
                        source: "qrc:/img/arrow_right.svg"
                        color: -flick.velocitySteps > index ? AppStyle.colorAccent : AppStyle.colorBackground
                    }
                }
            }
        }

        Flickable {
            id: flick
            objectName: "relativeSliderFlick"

            // Arrows lit: the logarithm of the speed, signed, positive while the value falls.
            readonly property int velocitySteps: velocityStepsFor(horizontalVelocity)

            function velocityStepsFor(velocity) {
                return Math.round(Math.sign(velocity) * Math.log(Math.abs(velocity) / 10 + 1))
            }

            anchors.fill: parent
            flickableDirection: Flickable.HorizontalFlick
            contentWidth: root.pixelsPerStep * root.stepCount() + width
            contentHeight: height
            onContentXChanged: root.updateSlider()
            onContentWidthChanged: root.updateFromSlider()
        }
    }
}

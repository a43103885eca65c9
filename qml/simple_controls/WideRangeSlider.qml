import QtQuick
import QtQuick.Controls
import Kivo.Style

// A slider over a very wide range on an inverse-hyperbolic-sine scale, re-centred on the
// current value whenever the handle is released: fine steps near the value, coarse ones towards
// the ends. stepSize is the scale constant; one inner step near the centre is about 2 x stepSize
// x the inner step. A value written from outside does not move the handle.
Item {
    id: root

    property real from: -1000
    property real to: 10000
    property real value: 0
    property real stepSize: 1
    property alias orientation: inner.orientation

    implicitWidth: inner.implicitWidth
    implicitHeight: inner.implicitHeight

    // asinh(x / 2a)
    function transformation(x) {
        return Math.log(0.5 * (x / stepSize + Math.sqrt(x * x / (stepSize * stepSize) + 4)))
    }

    // 2a sinh(y)
    function inverseTransformation(y) {
        return stepSize * (Math.exp(y) - Math.exp(-y))
    }

    function updateRange() {
        inner.dragStartValue = inner.value
        inner.dragStartControlValue = value
        inner.from = transformation(from - value) + inner.dragStartValue
        inner.to = transformation(to - value) + inner.dragStartValue
        inner.stepSize = (inner.to - inner.from) / 500
    }

    Component.onCompleted: updateRange()

    CustomSlider {
        id: inner
        objectName: "wideRangeSliderInner"

        property real dragStartValue: 0
        property real dragStartControlValue: 0

        anchors.fill: parent
        from: 0
        to: 100
        stepSize: 1
        value: 0
        onValueChanged: root.value = dragStartControlValue + root.inverseTransformation(value - dragStartValue)
        onPressedChanged: {
            if (!pressed)
                root.updateRange()
        }

        handle: Rectangle {
            objectName: "wideRangeSliderHandle"
            x: inner.leftPadding + inner.visualPosition * (inner.availableWidth - width)
            y: inner.topPadding + (inner.availableHeight - height) / 2
            implicitWidth: 26
            implicitHeight: 26
            radius: 13
            color: inner.pressed ? AppStyle.colorAccent : AppStyle.colorForeground
            border.color: AppStyle.colorPrimary

            Rectangle {
                objectName: "wideRangeSliderBubble"
                visible: inner.pressed
                anchors.bottom: parent.top
                anchors.horizontalCenter: parent.horizontalCenter
                width: bubbleText.implicitWidth + 2 * AppStyle.standardMargin
                height: bubbleText.implicitHeight + 2 * AppStyle.standardMargin
                color: AppStyle.colorBackground
                border.color: AppStyle.colorAccent
                radius: AppStyle.standardRadius

                TextValue {
                    id: bubbleText
                    objectName: "wideRangeSliderBubbleText"
                    anchors.centerIn: parent
                    text: root.value.toFixed(2)
                }
            }
        }
    }
}

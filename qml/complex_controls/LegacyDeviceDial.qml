import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// An on-screen copy of a rotary coding switch: labels around a face, an arrow on the knob
// pointing at the selected position. Pressing or dragging selects the position whose label
// lies nearest to the pointer's direction. Angles: 0 at 3 o'clock, growing clockwise.
Item {
    id: dial

    property int value: 0
    property alias model: labels.model
    readonly property int count: labels.count

    // The position nearest to the direction of (x, y) seen from the face's centre.
    function positionAt(x, y) {
        if (count <= 0)
            return value
        let angle = Math.atan2(y - face.height / 2, x - face.width / 2) * 180 / Math.PI
        while (angle < 0)
            angle += 360
        return Math.round(angle / 360 * count) % count
    }

    implicitWidth: 100
    implicitHeight: implicitWidth

    Rectangle {
        id: face
        objectName: "dialFace"
        width: dial.width
        height: dial.width
        radius: width / 2
        color: AppStyle.colorPrimary

        Rectangle {
            id: knob
            objectName: "dialKnob"
            anchors.centerIn: parent
            width: parent.width / 2.2
            height: width
            radius: width / 2
            color: "darkgray"
        }

        Canvas {
            id: pointer
            objectName: "dialPointer"
            anchors.centerIn: knob
            width: 0.8 * knob.width
            height: 15
            rotation: dial.count > 0 ? dial.value / dial.count * 360 : 0

            onWidthChanged: requestPaint()
            onPaint: {
                const ctx = getContext("2d")
                const length = width
                const thickness = height
                const h1 = 0.4 * thickness
                const h2 = 0.6 * thickness
                const w = length - h2
                ctx.reset()
                ctx.beginPath()
                ctx.moveTo(length, thickness / 2)
                ctx.lineTo(w, thickness)
                ctx.lineTo(w, h2)
                ctx.lineTo(0, h2)
                ctx.lineTo(0, h1)
                ctx.lineTo(w, h1)
                ctx.lineTo(w, 0)
                ctx.closePath()
                ctx.fillStyle = Qt.rgba(0.2, 0.2, 0.2, 1)
                ctx.fill()
                ctx.lineWidth = 1
                ctx.strokeStyle = "black"
                ctx.stroke()
            }
        }

        PathView {
            id: labels
            objectName: "dialLabels"
            anchors.fill: parent
            interactive: false
            model: ["0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "A", "B", "C", "D", "E", "F"]
            path: Path {
                PathAngleArc {
                    centerX: face.width / 2
                    centerY: face.height / 2
                    radiusX: face.width / 3
                    radiusY: face.width / 3
                    startAngle: 0
                    sweepAngle: 360
                }
            }
            delegate: TextValue {
                required property int index
                required property var modelData

                objectName: "dialLabel" + index
                text: modelData
                font.weight: Font.Bold
                color: index === dial.value ? AppStyle.colorAccent : defaultColor
                rotation: index * 360 / dial.count + 90
            }
        }

        // Keeps the gesture, so that a scroll view around the dial does not take it over.
        MouseArea {
            objectName: "dialArea"
            anchors.fill: parent
            preventStealing: true
            onPressed: (mouse) => dial.value = dial.positionAt(mouse.x, mouse.y)
            onPositionChanged: (mouse) => dial.value = dial.positionAt(mouse.x, mouse.y)
        }
    }
}

import QtQuick
import QtQuick.Layouts
import QtCharts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// A correction curve c(X) = a0 + a1*X + a2*X^2 + a3*X^3 shaped by dragging handles on a chart:
// the chosen order (Off to Cubic) fits the curve through the first handles. formula shows the
// corrected value X + c(X). Handle positions, order and coefficients stay between openings.
CustomDialog {
    id: correctionDialog

    property real a0: 0
    property real a1: 0
    property real a2: 0
    property real a3: 0
    readonly property string formula: a0.toFixed(5) + " + " + (a1 + 1).toFixed(5) + "*X + "
                                      + a2.toFixed(5) + "*X² + " + a3.toFixed(5) + "*X³"
    readonly property alias curveSeries: curve

    objectName: "dialogFormulaInput"
    dialogTitle: "Value Correction"

    function valueAt(x) {
        return a0 + a1 * x + a2 * x * x + a3 * x * x * x
    }

    // The handle's centre in axis units.
    function handlePoint(handle) {
        const w = handleArea.width
        const h = handleArea.height
        const cx = handle.x + handle.width / 2
        const cy = handle.y + handle.height / 2
        return { x: xAxis.min + (xAxis.max - xAxis.min) * cx / w,
                 y: yAxis.min + (yAxis.max - yAxis.min) * (h - cy) / h }
    }

    // The coefficients through the points, or null where two points share an x and no
    // polynomial of that order passes through them.
    function fit(order, p) {
        for (let i = 0; i < p.length; ++i) {
            for (let j = i + 1; j < p.length; ++j) {
                if (p[i].x === p[j].x)
                    return null
            }
        }
        let c = [0, 0, 0, 0]
        if (order === 1) {
            c = [p[0].y, 0, 0, 0]
        } else if (order === 2) {
            const dx = p[1].x - p[0].x
            c = [(p[0].y * p[1].x - p[1].y * p[0].x) / dx, (p[1].y - p[0].y) / dx, 0, 0]
        } else if (order === 3) {
            const x1 = p[0].x, x2 = p[1].x, x3 = p[2].x
            const y1 = p[0].y, y2 = p[1].y, y3 = p[2].y
            const q = (x2 - x3) / (x2 - x1)
            const q2 = (q * (y2 - y1) + (y3 - y2)) / (q * (x2 * x2 - x1 * x1) + (x3 * x3 - x2 * x2))
            const q1 = ((y2 - y1) - (x2 * x2 - x1 * x1) * q2) / (x2 - x1)
            c = [y1 - q2 * x1 * x1 - q1 * x1, q1, q2, 0]
        } else if (order === 4) {
            // Lagrange form: each point's term, summed by powers of x.
            for (let k = 0; k < 4; ++k) {
                const others = p.filter(function(point, index) { return index !== k }).map(function(point) { return point.x })
                let denominator = 1
                for (const x of others)
                    denominator *= p[k].x - x
                const term = p[k].y / denominator
                const sum = others[0] + others[1] + others[2]
                const pairs = others[0] * others[1] + others[0] * others[2] + others[1] * others[2]
                const product = others[0] * others[1] * others[2]
                c[3] += term
                c[2] -= term * sum
                c[1] += term * pairs
                c[0] -= term * product
            }
        }
        return c.every(isFinite) ? c : null
    }

    function updateCurve() {
        const w = handleArea.width
        const h = handleArea.height
        if (w <= 0 || h <= 0)
            return
        const order = orderBox.currentIndex
        const points = []
        for (let k = 0; k < Math.min(order, 4); ++k)
            points.push(handlePoint(handleRepeater.itemAt(k)))
        const c = fit(order, points)
        if (c === null) {
            problemText.text = "Two handles stand at the same measurement value: no curve passes through both, the last curve is kept."
            return
        }
        problemText.text = ""
        a0 = c[0]
        a1 = c[1]
        a2 = c[2]
        a3 = c[3]
        curve.clear()
        if (order <= 2) {
            curve.append(xAxis.min, valueAt(xAxis.min))
            curve.append(xAxis.max, valueAt(xAxis.max))
        } else {
            for (let i = 0; i <= 30; ++i) {
                const x = xAxis.min + i * (xAxis.max - xAxis.min) / 30
                curve.append(x, valueAt(x))
            }
        }
    }

    // Puts every handle on the curve of the current coefficients. The places are taken before
    // the first move: each move fits the curve anew, which would change the coefficients the
    // later handles are placed by.
    function updateControlPoints() {
        const h = handleArea.height
        if (handleArea.width <= 0 || h <= 0)
            return
        const targets = []
        for (let k = 0; k < handleRepeater.count; ++k) {
            const handle = handleRepeater.itemAt(k)
            const value = valueAt(handlePoint(handle).x)
            targets.push(h - h * (value - yAxis.min) / (yAxis.max - yAxis.min) - handle.height / 2)
        }
        for (let k = 0; k < handleRepeater.count; ++k)
            handleRepeater.itemAt(k).y = targets[k]
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: AppStyle.standardMargin

        RowLayout {
            Layout.fillWidth: true
            spacing: AppStyle.standardMargin

            TextPrimary {
                objectName: "formulaOrderLabel"
                text: "Order of correction"
            }
            CustomComboBox {
                id: orderBox
                objectName: "formulaOrder"
                Layout.fillWidth: true
                model: ["Off", "Constant", "Linear", "Quadratic", "Cubic"]
                onCurrentIndexChanged: correctionDialog.updateCurve()
            }
        }

        TextValue {
            objectName: "formulaText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            text: correctionDialog.formula
        }

        // Shown while the active handles give no curve (two at one x); the last curve stays.
        TextSecondary {
            id: problemText
            objectName: "formulaFitProblem"
            Layout.fillWidth: true
            visible: text !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: AppStyle.colorBad
        }

        CustomChart {
            id: chart
            objectName: "formulaChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            legend.visible: false

            CustomValueAxis { id: xAxis; objectName: "formulaXAxis"; min: 0; max: 20; titleText: "Measurement Value"; titleBrush: AppStyle.colorForegroundAlt }
            CustomValueAxis { id: yAxis; objectName: "formulaYAxis"; min: -0.5; max: 0.5; titleText: "Correction Value"; titleBrush: AppStyle.colorForegroundAlt }

            LineSeries {
                id: curve
                objectName: "formulaCurve"
                axisX: xAxis
                axisY: yAxis
                color: AppStyle.colorAccent
                XYPoint { x: 0; y: 0 }
                XYPoint { x: 20; y: 0 }
            }

            Item {
                id: handleArea
                objectName: "formulaHandleArea"
                x: chart.plotArea.x
                y: chart.plotArea.y
                width: chart.plotArea.width
                height: chart.plotArea.height

                // Handles keep their place in the plot (as fractions) when the plot's size changes.
                property bool placing: false

                function placeHandles() {
                    if (width <= 0 || height <= 0)
                        return
                    placing = true
                    for (let k = 0; k < handleRepeater.count; ++k) {
                        const handle = handleRepeater.itemAt(k)
                        handle.x = handle.centreX * width - handle.width / 2
                        handle.y = handle.centreY * height - handle.height / 2
                    }
                    placing = false
                    correctionDialog.updateCurve()
                }

                onWidthChanged: placeHandles()
                onHeightChanged: placeHandles()

                Repeater {
                    id: handleRepeater
                    objectName: "formulaHandles"
                    model: [0.6, 0.4, 0.8, 0.2]
                    onItemAdded: handleArea.placeHandles()

                    DragHandle2D {
                        required property int index
                        required property real modelData
                        // The centre as fractions of the plot's width and height.
                        property real centreX: modelData
                        property real centreY: 0.5

                        function follow() {
                            if (handleArea.placing || handleArea.width <= 0 || handleArea.height <= 0)
                                return
                            centreX = (x + width / 2) / handleArea.width
                            centreY = (y + height / 2) / handleArea.height
                            correctionDialog.updateCurve()
                        }

                        objectName: "formulaHandle" + (index + 1)
                        visible: orderBox.currentIndex > index
                        onXChanged: follow()
                        onYChanged: follow()
                    }
                }
            }
        }
    }
}

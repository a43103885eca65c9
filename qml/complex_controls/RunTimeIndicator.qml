import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// The run time of a measurement as a circular gauge with a clock in its middle. The arc grows
// fast at first and nears the full circle as the run time nears maxSeconds; a darker arc marks
// minSeconds. start() begins the measurement of time, stop() freezes gauge and clock.
Item {
    id: indicator

    property int minSeconds: 120
    property int maxSeconds: 3600
    property color barColor: AppStyle.colorForeground
    readonly property real minPercent: ease(minSeconds / maxSeconds)
    // The clock the indicator reads, in milliseconds since 1970; tests put a fake one here.
    property var currentTimeMs: function() { return Date.now() }

    property date startTime: new Date()
    property real percent: 0
    readonly property alias clockText: clock.text
    readonly property alias running: tickTimer.running

    function ease(x) {
        return x === 1 ? 1 : 1 - Math.pow(2, -15 * x)
    }

    function twoDigits(value) {
        return value < 10 ? "0" + value : String(value)
    }

    function start() {
        percent = 0
        startTime = new Date(currentTimeMs())
        tickTimer.restart()
    }

    function stop() {
        tickTimer.stop()
    }

    // One step of the clock: the elapsed whole seconds decide the arc and the text.
    function tick() {
        const elapsed = Math.round((currentTimeMs() - startTime.getTime()) / 1000)
        percent = ease(Math.min(1, elapsed / maxSeconds))
        gauge.requestPaint()
        const seconds = elapsed % 60
        const minutes = Math.floor(elapsed / 60) % 60
        const hours = Math.floor(elapsed / 3600) % 24
        clock.text = (hours !== 0 ? twoDigits(hours) + ":" : "") + twoDigits(minutes) + ":" + twoDigits(seconds)
    }

    onBarColorChanged: gauge.requestPaint()

    Timer {
        id: tickTimer
        objectName: "runTimeTimer"
        interval: 1000
        repeat: true
        onTriggered: indicator.tick()
    }

    Canvas {
        id: gauge
        objectName: "runTimeGauge"

        readonly property real side: Math.min(indicator.width, indicator.height)

        anchors.centerIn: parent
        width: side
        height: side
        // A canvas that changes its size or gets its surface starts blank.
        onSideChanged: requestPaint()
        onAvailableChanged: if (available) requestPaint()

        // Not cleared between paints: the wider track, drawn first on the same circle,
        // covers the arcs of the previous paint.
        onPaint: {
            const ctx = getContext("2d")
            const centre = side / 2
            const radius = side / 2 - 7
            const startAngle = Math.PI / 2
            ctx.lineCap = "round"

            ctx.lineWidth = 12
            ctx.strokeStyle = AppStyle.colorBackgroundAlt
            ctx.beginPath()
            ctx.ellipse(7, 7, side - 14, side - 14)
            ctx.stroke()

            ctx.lineWidth = 10
            ctx.strokeStyle = Qt.darker(AppStyle.colorBackgroundAlt, 1.2)
            ctx.beginPath()
            ctx.arc(centre, centre, radius, startAngle, startAngle + indicator.minPercent * 2 * Math.PI, false)
            ctx.stroke()

            ctx.strokeStyle = indicator.barColor
            ctx.beginPath()
            ctx.arc(centre, centre, radius, startAngle, startAngle + indicator.percent * 2 * Math.PI, false)
            ctx.stroke()
        }
    }

    TextPrimary {
        id: clock
        objectName: "runTimeClock"
        anchors.centerIn: gauge
        font.pixelSize: Math.max(10, gauge.side / 5)
        font.family: monoFont.name
        text: "00:00"
    }
}

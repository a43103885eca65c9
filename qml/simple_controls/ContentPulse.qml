import QtQuick

// The pulse of a blinking button: while active, the target fades from 1 to 0.2 and back,
// 1000 ms each way, without end. Ending it stops the fade and shows the target fully again,
// so a button that stops blinking is never left half faded. Animations write without
// removing the target's own opacity binding (the text button's dimming).
QtObject {
    id: pulse

    property Item target: null
    property bool active: false

    readonly property OpacityAnimator fade: OpacityAnimator {
        target: pulse.target
        from: 1.0
        to: 0.2
        duration: 1000
        onFinished: {
            if (!pulse.active)
                return
            const end = to
            to = from
            from = end
            start()
        }
    }

    readonly property NumberAnimation reset: NumberAnimation {
        target: pulse.target
        property: "opacity"
        to: 1.0
        duration: 0
    }

    onActiveChanged: {
        if (active) {
            reset.stop()
            fade.start()
            return
        }
        fade.stop()
        fade.from = 1.0
        fade.to = 0.2
        reset.start()
    }
    Component.onCompleted: if (active) fade.start()
}

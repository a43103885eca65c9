import QtQuick
import QtQuick.Controls

// A spin box for real numbers with a fixed number of decimals: the integer value counts
// units of 10^-decimals (hundredths by default) and is shown in the locale's notation.
CustomSpinBox {
    id: control

    property real realFrom: 0
    property real realTo: 100
    property int decimals: 2
    property real realValue: 0
    readonly property real factor: Math.pow(10, decimals)

    from: realFrom * factor
    to: realTo * factor

    // The two values follow each other; each only writes the other when it differs, so the
    // exchange ends after one round (0.125 becomes 13, which reads back as 0.13).
    Component.onCompleted: value = Math.round(realValue * factor)
    onRealValueChanged: {
        const scaled = Math.round(realValue * factor)
        if (scaled !== value)
            value = scaled
    }
    onValueChanged: {
        if (value / factor !== realValue)
            realValue = value / factor
    }

    validator: DoubleValidator {
        bottom: Math.min(control.from, control.to)
        top: Math.max(control.from, control.to)
    }

    textFromValue: function(value, locale) {
        return control.prefix + Number(value / control.factor).toLocaleString(locale, 'f', control.decimals) + control.suffix
    }

    valueFromText: function(text, locale) {
        const number = text.substring(control.prefix.length, text.length - control.suffix.length)
        return Number.fromLocaleString(locale, number) * control.factor
    }
}

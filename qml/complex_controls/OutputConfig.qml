import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"

// The settings of one current output: the signal it carries, for the raw intensity the value
// that maps to 20 mA, and whether (and with which current) it signals an error. The screen
// chooses the current range for all outputs and hands it in; this control sends nothing.
Column {
    id: outputConfig

    enum TypeCode {
        NoOutput = 0x0000,
        ValuedIntensity = 0x1209,
        UnValuedIntensity = 0x120C
    }

    enum CurrentRange {
        Range4to20mA = 0,
        Range0to20mA = 1
    }

    property int sensorType: 9
    property int variableTypeCode: OutputConfig.NoOutput
    property alias signalRangeMin: rangeSlider.firstValue
    property alias signalRangeMax: rangeSlider.secondValue
    property int currentRange: OutputConfig.Range4to20mA
    property alias errorCurrentValue: errorCurrentSlider.value
    property alias errorCurrentEnabled: errorCurrentBox.checked

    readonly property alias details: details

    // The largest intensity the device takes as the end of a signal range (2^32 - 1 - 2). It is
    // beyond a QML int: callers carry it as a real or as an unsigned 32-bit number.
    function rangeMax() {
        return 4294967293
    }

    // The typed maximum as a number, or NaN when the text holds no whole number in range.
    function parseMaximum(text) {
        if (!/^[0-9]{1,10}$/.test(text))
            return NaN
        const value = Number(text)
        return value >= signalRangeMin && value <= rangeMax() ? value : NaN
    }

    spacing: AppStyle.standardMargin

    // The evaluated signal has a fixed scale of 0 to 100.
    onVariableTypeCodeChanged: {
        if (variableTypeCode === OutputConfig.ValuedIntensity) {
            signalRangeMin = 0
            signalRangeMax = 100
        }
    }

    Item {
        id: details
        objectName: "outputConfigDetails"
        visible: false

        readonly property bool hasOutput: outputConfig.variableTypeCode !== OutputConfig.NoOutput
        readonly property bool hasSignalRange: outputConfig.variableTypeCode === OutputConfig.UnValuedIntensity
        readonly property bool canHaveErrorCurrent: outputConfig.currentRange === OutputConfig.Range4to20mA
        readonly property bool hasErrorCurrent: canHaveErrorCurrent && outputConfig.errorCurrentEnabled
    }

    Repeater {
        objectName: "outputTypeButtons"
        model: [
            { code: OutputConfig.NoOutput, textId: "label_output_none", name: "outputTypeNone" },
            { code: OutputConfig.ValuedIntensity, textId: "label_output_rated", name: "outputTypeRated" },
            { code: OutputConfig.UnValuedIntensity, textId: "label_output_raw", name: "outputTypeRaw" },
        ]

        CustomRadioButton {
            required property var modelData
            objectName: modelData.name
            width: outputConfig.width
            text: qsTrId(modelData.textId)
            checked: outputConfig.variableTypeCode === modelData.code
            onToggled: if (checked) outputConfig.variableTypeCode = modelData.code
        }
    }

    Separator {
        objectName: "signalRangeSeparator"
        width: outputConfig.width
        visible: details.hasSignalRange
    }

    TextSecondary {
        objectName: "signalRangeLabel"
        visible: details.hasSignalRange
        text: qsTrId("label_signal_range")
    }

    WarpedRangeSlider {
        id: rangeSlider
        objectName: "signalRangeSlider"
        width: outputConfig.width
        visible: details.hasSignalRange
        from: 0
        to: outputConfig.rangeMax()
        stepSize: 1
        showFirstHandle: false
        warp: function(x) { return Math.log(x + 1) / Math.log(3) }
        warpBack: function(y) { return Math.ceil(Math.pow(3, y) - 1) }
    }

    Row {
        objectName: "signalRangeMaximumRow"
        anchors.right: parent.right
        spacing: AppStyle.standardMargin
        visible: details.hasSignalRange

        TextSecondary {
            objectName: "signalRangeMaximumLabel"
            anchors.verticalCenter: parent.verticalCenter
            text: qsTrId("label_current_milli_amps", 20) + ":"
        }

        CustomTextField {
            id: maximumField
            objectName: "signalRangeMaximumField"

            // The last text that held an accepted maximum, put back when an edit goes too far.
            property string acceptedText: text

            function show(value) {
                text = Number(value).toFixed(0)
                acceptedText = text
            }

            width: 0.3 * outputConfig.width
            font.family: monoFont.name
            horizontalAlignment: TextInput.AlignRight
            inputMethodHints: Qt.ImhDigitsOnly
            // Digits only; the range is checked on every edit, as a number of up to ten digits
            // runs past a 32-bit integer validator.
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,10}/ }

            // Digits past the largest value are refused; a text without a number in range (an
            // empty one, or one below the minimum while typed) changes nothing.
            onTextEdited: {
                if (/^[0-9]+$/.test(text) && Number(text) > outputConfig.rangeMax()) {
                    const caret = Math.max(0, cursorPosition - (text.length - acceptedText.length))
                    text = acceptedText
                    cursorPosition = Math.min(caret, text.length)
                    return
                }
                acceptedText = text
                const value = outputConfig.parseMaximum(text)
                if (!isNaN(value))
                    outputConfig.signalRangeMax = value
            }
            Component.onCompleted: show(outputConfig.signalRangeMax)
        }
    }

    Connections {
        target: rangeSlider
        // The field follows the slider and the caller, unless it already shows that value.
        function onSecondValueChanged() {
            if (outputConfig.parseMaximum(maximumField.text) !== rangeSlider.secondValue)
                maximumField.show(rangeSlider.secondValue)
        }
    }

    Separator {
        objectName: "errorCurrentSeparator"
        width: outputConfig.width
        visible: details.hasOutput
    }

    CustomCheckBox {
        id: errorCurrentBox
        objectName: "errorCurrentCheckBox"
        visible: details.hasOutput && details.canHaveErrorCurrent
        text: qsTrId("label_error_current")
        checked: false
    }

    CustomSlider {
        id: errorCurrentSlider
        objectName: "errorCurrentSlider"
        width: outputConfig.width
        visible: details.hasOutput && details.hasErrorCurrent
        from: 0
        to: 4
        stepSize: 1
        snapMode: Slider.SnapAlways
        value: 2
    }

    TextValue {
        objectName: "errorCurrentValueText"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: details.hasOutput && details.hasErrorCurrent
        text: qsTrId("label_current_milli_amps", Math.round(errorCurrentSlider.value))
    }

    Column {
        objectName: "errorCurrentWarning"
        width: outputConfig.width
        spacing: AppStyle.standardMargin
        visible: details.hasOutput && !details.hasErrorCurrent

        ColoredImage {
            objectName: "errorCurrentWarningImage"
            anchors.horizontalCenter: parent.horizontalCenter
            width: AppStyle.customIconHeight
            height: AppStyle.customIconHeight
            source: "qrc:/img/message_warning.svg"
            color: AppStyle.colorWarning
        }

        TextSecondary {
            objectName: "errorCurrentWarningText"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: qsTrId("label_warning_no_error_current")
        }
    }
}

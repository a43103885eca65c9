import QtQuick
import Kivo.Style

// A label and its value side by side: the label takes labelToValue of the width (less the
// spacing), left-aligned; the value the rest, right-aligned.
Row {
    id: row

    property string label: "no label"
    property string value: "0"
    property real labelToValue: 0.5
    property bool bold: false
    readonly property int contentWidth: labelText.contentWidth + valueText.contentWidth + AppStyle.standardMargin

    spacing: AppStyle.standardMargin

    TextSecondary {
        id: labelText
        objectName: "textValueRowLabel"
        anchors.verticalCenter: parent.verticalCenter
        width: (row.width - row.spacing) * row.labelToValue
        horizontalAlignment: Text.AlignLeft
        text: row.label
        font.weight: row.bold ? Font.ExtraBold : AppStyle.fontWeightSecondaryText
    }

    TextValue {
        id: valueText
        objectName: "textValueRowValue"
        anchors.verticalCenter: parent.verticalCenter
        width: (row.width - row.spacing) * (1 - row.labelToValue)
        horizontalAlignment: Text.AlignRight
        text: row.value
        font.weight: row.bold ? Font.ExtraBold : AppStyle.fontWeightPrimaryText
    }
}

import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"

// The sort popup of the ready-made sort and filter bars: mutually exclusive radio buttons, the
// first one chosen when the column is made, so that the owner gets a first sort with the bar's
// first report. choices: [{ icon, textId, order, role }].
Column {
    id: column

    property Item bar: null
    property var choices: []

    function choose(index) {
        const choice = choices[index]
        bar.sortIcon = choice.icon
        bar.sortText = Qt.binding(function() { return qsTrId(choice.textId) })
        bar.sortBy(choice.order, choice.role)
    }

    spacing: AppStyle.standardMargin

    Component.onCompleted: {
        if (choices.length > 0)
            choose(0)
    }

    ButtonGroup {
        id: group
    }

    Repeater {
        model: column.choices
        delegate: CustomRadioButton {
            required property var modelData
            required property int index
            objectName: "sortChoice_" + index
            ButtonGroup.group: group
            checked: index === 0
            text: qsTrId(modelData.textId)
            onClicked: column.choose(index)
        }
    }
}

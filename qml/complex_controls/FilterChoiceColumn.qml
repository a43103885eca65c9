import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// The filter popup of the ready-made sort and filter bars: one check box per filter; checking
// adds the filter's chip to the bar, unchecking removes it. choices: [{ textId, role }], role
// being the list model's boolean data role.
Column {
    id: column

    property Item bar: null
    property var choices: []

    // Unchecks the box of that filter (its chip was removed on the bar).
    function removeFilter(filterId) {
        for (let i = 0; i < boxes.count; ++i) {
            const box = boxes.itemAt(i)
            if (box && box.role === filterId)
                box.checked = false
        }
    }

    spacing: AppStyle.standardMargin

    TextSecondary {
        objectName: "selectFilterText"
        text: qsTrId("text_select_filter")
    }

    Repeater {
        id: boxes
        model: column.choices
        delegate: CustomCheckBox {
            required property var modelData
            readonly property int role: modelData.role
            objectName: "filterChoice_" + role
            text: qsTrId(modelData.textId)
            onCheckedChanged: {
                if (checked)
                    column.bar.addFilter(role, text)
                else
                    column.bar.removeFilter(role)
            }
        }
    }
}

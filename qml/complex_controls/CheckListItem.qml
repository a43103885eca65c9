import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"

// A multi-selectable task entry with a help button. Several sources may hold the row
// selected at once: each select() counts one up, each deselect() one down (never below 0),
// and the row is selected while the count is above 0. A click on a selected row clears every
// selection at once; on an unselected row it selects it.
ListItem {
    id: row

    property string text
    property int selectCount: 0

    signal helpClicked()

    function select() {
        ++selectCount
    }

    function deselect() {
        if (selectCount > 0)
            --selectCount
    }

    implicitHeight: AppStyle.defaultListItemHeight
    selected: selectCount > 0
    selectable: true
    multiSelectable: true
    clickEnabled: true
    backgroundColor: AppStyle.colorPrimary
    toolbarEnabled: true
    toolbarMaxButtons: 1
    toolbarButtonModel: ObjectModel {
        HelpButton {
            objectName: "checkListHelpButton"
            width: AppStyle.standardButtonHeight
            onClicked: row.helpClicked()
        }
    }

    onClicked: {
        if (selected)
            selectCount = 0
        else
            select()
    }

    TextSecondary {
        objectName: "checkListText"
        text: row.text
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.WordWrap
        color: row.hovered ? AppStyle.colorAccent : AppStyle.colorForeground
    }
}

import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"

// One parameter of a parameter list: its name on the left, its value on the right and the
// row's buttons (edit, unlock or run; reload). Name and value move onto two lines when they do
// not fit beside each other.
//
//   ParameterRow {
//       displayName: "FFDT"; displayValueOld: "100"; displayValueNew: "120"   // "100 -> 120"
//       isWriteProtected: false
//       onEditTriggered: ...; onReloadTriggered: ...
//   }
//
// The buttons follow the flags for as long as the row lives: a list view hands a row from one
// parameter to the next (and changes its rights) without creating it again.
ListItem {
    id: parameterRow

    property bool isEnabled: true
    property bool isReadable: true
    property bool isWriteable: true
    property bool isWriteProtected: true
    property bool isFunction: false
    property string displayName: "No Name"
    // The parameter's key; not shown.
    property string parameterName: "common.serialnumber"
    property string displayValueNew: ""
    property string displayValueOld: ""
    // A fixed text in place of the old and new value.
    property string displayValue: ""

    readonly property string valueText: {
        if (displayValue !== "")
            return displayValue
        if (displayValueNew !== displayValueOld)
            return displayValueOld + " -> " + displayValueNew
        return displayValueNew
    }
    // Measured against the room the two texts share, not the whole row: the tool bar takes
    // the rest.
    readonly property bool twoLines: nameText.implicitWidth + valueLabel.implicitWidth > rowContent.width

    signal editTriggered()
    signal reloadTriggered()

    // Given as the implicit height: layouts size a row by it, not by its height.
    implicitHeight: AppStyle.standardButtonHeight
    clickEnabled: false
    hoverEnabled: false
    toolbarEnabled: rowButtons.count > 0

    // Puts exactly the buttons the flags ask for into the tool bar, edit before reload. The
    // bar lays out a model only when it gets one, so the model is handed over again.
    function placeButtons() {
        const wanted = []
        if (isEnabled)
            wanted.push(editButton)
        if (isReadable)
            wanted.push(reloadButton)
        let unchanged = toolbarButtonModel === rowButtons && wanted.length === rowButtons.count
        for (let i = 0; unchanged && i < wanted.length; ++i)
            unchanged = rowButtons.get(i) === wanted[i]
        if (unchanged)
            return
        for (let i = 0; i < rowButtons.count; ++i)
            rowButtons.get(i).parent = null
        rowButtons.clear()
        for (let i = 0; i < wanted.length; ++i)
            rowButtons.append(wanted[i])
        toolbarButtonModel = null
        toolbarButtonModel = rowButtons
    }

    onIsEnabledChanged: placeButtons()
    onIsReadableChanged: placeButtons()
    Component.onCompleted: placeButtons()

    // The buttons shown; placeButtons fills it.
    readonly property ObjectModel rowButtons: ObjectModel {}

    readonly property CustomToolButton editButton: CustomToolButton {
        objectName: "parameterEditButton"
        width: AppStyle.standardButtonHeight
        implicitWidth: AppStyle.standardButtonHeight
        enabled: parameterRow.isWriteable
        icon.source: parameterRow.isFunction ? "qrc:/img/play.svg"
            : parameterRow.isWriteProtected && parameterRow.isWriteable ? "qrc:/img/lock.svg" : "qrc:/img/edit.svg"
        text: parameterRow.isFunction ? qsTrId("tool_button_run")
            : parameterRow.isWriteProtected && parameterRow.isWriteable ? qsTrId("tool_button_unlock") : qsTrId("tool_button_edit")
        onClicked: parameterRow.editTriggered()
    }
    readonly property CustomToolButton reloadButton: CustomToolButton {
        objectName: "parameterReloadButton"
        width: AppStyle.standardButtonHeight
        implicitWidth: AppStyle.standardButtonHeight
        icon.source: "qrc:/img/arrow_repeat.svg"
        text: "Reload"
        onClicked: parameterRow.reloadTriggered()
    }

    Item {
        id: rowContent
        objectName: "parameterRowContent"

        TextPrimary {
            id: nameText
            objectName: "parameterName"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: parameterRow.twoLines ? -AppStyle.fontSizePrimaryText / 2 : 0
            width: Math.min(implicitWidth, parent.width)
            text: parameterRow.displayName
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignLeft
        }
        TextValue {
            id: valueLabel
            objectName: "parameterValue"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: parameterRow.twoLines ? AppStyle.fontSizePrimaryText / 2 : 0
            width: Math.min(implicitWidth, parent.width)
            text: parameterRow.valueText
            elide: Text.ElideLeft
            horizontalAlignment: Text.AlignRight
        }
    }
}

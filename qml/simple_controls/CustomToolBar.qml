import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style

// A row of tool buttons handed over in buttonModel. When they do not fit into the width, or
// maxButtons limits them, the bar shows as many as it may, right-aligned, followed by "More";
// the rest go into a popup that opens over "More" and starts with "Hide" (or ends with it when
// it has to open upwards), so "Hide" is always next to the bar. The bar never creates or
// destroys buttons: it re-parents the model's buttons, which must be CustomToolButtons or
// derived from them.
//
// Every count derives from the model's count, visible or not: an invisible entry keeps its
// place in the bar or the popup (the row and the column only skip it when laying out).
ToolBar {
    id: toolBar

    property ObjectModel buttonModel: ObjectModel {}
    property int maxButtons: 10000
    property color backgroundColor: AppStyle.colorPrimary

    readonly property int buttonCount: buttonModel ? buttonModel.count : 0
    // One button slot; a single button needs no spacing.
    readonly property int buttonCalcuationWidth: buttonCount > 1
        ? AppStyle.standardButtonHeight + AppStyle.standardMargin : AppStyle.standardButtonHeight
    readonly property int maxButtonsBySpace: Math.max(Math.floor(width / buttonCalcuationWidth), 1)
    readonly property int minMaxButtons: Math.min(maxButtonsBySpace, maxButtons)
    readonly property bool showButtonVisisble: buttonCount > 0 && buttonCount > minMaxButtons
    readonly property int maxButtonsVisible: Math.min(minMaxButtons,
        showButtonVisisble ? maxButtonsBySpace - 1 : maxButtonsBySpace, buttonCount)
    readonly property int countButtonsHidden: buttonCount - maxButtonsVisible + 1
    readonly property int maxButtonsIntended: Math.min(buttonCount, maxButtons + 1)

    // Places every entry: the first maxButtonsVisible into the row, the rest into the popup,
    // each popup entry connected so that its click also closes the popup.
    function regroupShownButtons() {
        if (maxButtonsVisible < 0 || !buttonModel)
            return
        const count = buttonModel.count
        // A new model can start a regroup before maxButtonsVisible has followed its count.
        const shown = Math.min(maxButtonsVisible, count)
        for (let i = 0; i < count; ++i) {
            const entry = buttonModel.get(i)
            entry.parent = null
            if (closingEntries.indexOf(entry) >= 0)
                entry.clicked.disconnect(hiddenPopup.close)
        }
        closingEntries = []
        hideButton.parent = null
        // The row lays out right to left with "More" as its first child: the last shown entry
        // goes in first so that the bar reads entry 0, entry 1, ... "More" from the left.
        for (let i = shown - 1; i >= 0; --i)
            buttonModel.get(i).moveToRow(buttonRow)
        if (hiddenPopup.isBelow) {
            hideButton.moveToColumn(buttonColumn)
            for (let i = shown; i < count; ++i)
                moveIntoPopup(buttonModel.get(i))
        } else {
            for (let i = count - 1; i >= shown; --i)
                moveIntoPopup(buttonModel.get(i))
            hideButton.moveToColumn(buttonColumn)
        }
    }

    function moveIntoPopup(entry) {
        entry.moveToColumn(buttonColumn)
        entry.clicked.connect(hiddenPopup.close)
        closingEntries.push(entry)
    }

    // The entries whose clicked is connected to closing the popup.
    property var closingEntries: []

    implicitWidth: AppStyle.standardMargin + maxButtonsIntended * (AppStyle.standardButtonHeight + AppStyle.standardMargin)
    implicitHeight: AppStyle.standardButtonHeight
    height: AppStyle.standardButtonHeight
    padding: 0
    leftPadding: AppStyle.standardMargin
    rightPadding: AppStyle.standardMargin

    onMaxButtonsVisibleChanged: regroupShownButtons()
    onCountButtonsHiddenChanged: regroupShownButtons()
    onButtonModelChanged: regroupShownButtons()
    Component.onCompleted: regroupShownButtons()

    background: Rectangle {
        id: backgroundRect
        objectName: "toolBarBackground"
        color: toolBar.backgroundColor
    }

    contentItem: Row {
        id: buttonRow
        objectName: "toolBarRow"
        layoutDirection: Qt.RightToLeft
        spacing: AppStyle.standardMargin

        CustomToolButton {
            id: showButton
            objectName: "toolBarMoreButton"
            anchors.verticalCenter: parent.verticalCenter
            width: AppStyle.standardButtonHeight
            implicitWidth: AppStyle.standardButtonHeight
            icon.source: "qrc:img/more_options.svg"
            text: qsTrId("tool_button_more")
            visible: toolBar.showButtonVisisble
            onClicked: hiddenPopup.open()

            CustomPopup {
                id: hiddenPopup
                objectName: "toolBarPopup"

                // Whether the popup opened downwards from "More"; it keeps its last value
                // between openings.
                property bool isBelow: true

                x: 0
                y: 0
                margins: 0
                padding: 0
                spacing: 0
                modal: true
                width: buttonColumn.implicitWidth
                height: toolBar.countButtonsHidden * (AppStyle.standardButtonHeight + AppStyle.standardMargin) - AppStyle.standardMargin

                // Where the popup did not fit below "More", the popup machinery moved it up.
                onOpened: {
                    const more = showButton.mapToGlobal(1, 1)
                    const column = buttonColumn.mapToGlobal(1, 1)
                    isBelow = Math.abs(more.y - column.y) < 0.5
                }
                onIsBelowChanged: toolBar.regroupShownButtons()

                contentItem: Column {
                    id: buttonColumn
                    objectName: "toolBarColumn"
                    spacing: AppStyle.standardMargin

                    CustomToolButton {
                        id: hideButton
                        objectName: "toolBarHideButton"
                        width: AppStyle.standardButtonHeight
                        implicitWidth: AppStyle.standardButtonHeight
                        icon.source: "qrc:img/more_options.svg"
                        text: qsTrId("tool_button_hide")
                        checked: hiddenPopup.visible
                        onClicked: hiddenPopup.close()
                    }
                }
            }
        }
    }
}

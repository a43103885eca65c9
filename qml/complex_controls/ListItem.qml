import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"

// The one row of every list, grid and form: a rounded box around one content item, with an
// optional selection mark in front of it and an optional tool bar behind it.
//
//   ListItem {
//       toolbarEnabled: true
//       toolbarButtonModel: ObjectModel { CustomToolButton { onClicked: ... } }
//       onClicked: ...
//       TextPrimary { text: "content" }
//   }
//
// The row only reports clicks; it never changes `selected` itself. Its click area lies over the
// whole content, so controls inside the content get pointer input only while clickEnabled is
// false.
Item {
    id: listItem

    default property Item contentItem: null
    property color backgroundColor: AppStyle.colorPrimary
    readonly property bool pressed: clickArea.pressed
    // A disabled click area may keep its last hover state; it reports none.
    readonly property bool hovered: clickArea.enabled && clickArea.hoverEnabled && clickArea.containsMouse
    property bool hoverEnabled: true
    property bool clickEnabled: true

    property bool toolbarEnabled: false
    property int toolbarMaxButtons: 10000
    property ObjectModel toolbarButtonModel: ObjectModel {}
    property bool toolbarAlignTop: false

    property bool selectable: false
    property bool multiSelectable: false
    property bool selected: false

    signal clicked()

    readonly property real contentImplicitHeight: contentItem ? contentItem.implicitHeight : 0
    readonly property real innerImplicitHeight: {
        if (toolbarEnabled)
            return Math.max(toolBar.implicitHeight, contentImplicitHeight)
        if (selectable)
            return Math.max(checkMark.implicitHeight, contentImplicitHeight)
        return contentImplicitHeight
    }

    implicitWidth: AppStyle.appSizeMin - 2 * AppStyle.standardButtonHeight
    implicitHeight: innerImplicitHeight + 2 * AppStyle.standardMargin

    function adoptContent() {
        if (!contentItem || contentItem.parent === contentControl)
            return
        contentItem.parent = contentControl
        contentItem.anchors.fill = contentControl
    }

    onContentItemChanged: adoptContent()
    Component.onCompleted: adoptContent()

    Rectangle {
        id: background
        objectName: "listItemBackground"
        anchors.fill: parent
        color: listItem.backgroundColor
        radius: AppStyle.standardRadius
        border.width: 1
        border.color: listItem.selected ? AppStyle.colorForeground : AppStyle.colorButtonBorder

        RowLayout {
            anchors.fill: parent
            anchors.margins: 1
            spacing: 0

            Item {
                id: contentArea
                objectName: "listItemContentArea"
                Layout.fillWidth: true
                Layout.fillHeight: true

                RowLayout {
                    anchors.fill: parent
                    spacing: 0

                    // Pure indicators of `selected`: they take no input but look enabled.
                    CustomCheckBox {
                        id: checkMark
                        objectName: "listItemCheckBox"
                        Layout.alignment: Qt.AlignVCenter
                        visible: listItem.selectable && listItem.multiSelectable
                        checked: listItem.selected
                        enabled: false
                        lookEnabled: true
                    }
                    CustomRadioButton {
                        objectName: "listItemRadioButton"
                        Layout.alignment: Qt.AlignVCenter
                        visible: listItem.selectable && !listItem.multiSelectable
                        checked: listItem.selected
                        enabled: false
                        lookEnabled: true
                    }
                    Item {
                        id: contentControl
                        objectName: "listItemContent"
                        Layout.fillWidth: true
                        Layout.fillHeight: true
                        Layout.margins: AppStyle.standardMargin
                        clip: true
                    }
                }

                MouseArea {
                    id: clickArea
                    objectName: "listItemClickArea"
                    anchors.fill: parent
                    enabled: listItem.clickEnabled
                    hoverEnabled: listItem.hoverEnabled && listItem.clickEnabled
                    onClicked: listItem.clicked()
                }
            }

            CustomToolBar {
                id: toolBar
                objectName: "listItemToolBar"
                visible: listItem.toolbarEnabled
                backgroundColor: "transparent"
                buttonModel: listItem.toolbarButtonModel
                maxButtons: listItem.toolbarMaxButtons
                implicitHeight: AppStyle.standardButtonHeight + 2 * AppStyle.standardMargin
                Layout.preferredWidth: implicitWidth
                Layout.preferredHeight: implicitHeight
                Layout.fillHeight: !listItem.toolbarAlignTop
                Layout.alignment: listItem.toolbarAlignTop ? Qt.AlignTop : Qt.AlignVCenter
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The sensor channel the monitor evaluates, UV or IR, chosen on a two-cell switch above the
// auto-learn figures of both channels per filter; the channel not chosen is drawn faded.
// uvIsSelected and the switch follow each other both ways.
DialogApplyDiscard {
    id: dialog

    property var filterModel
    property bool uvIsSelected: true

    objectName: "dialogEditUvIr"
    dialogTitle: qsTrId("dialog_title_edit_uv_ir")

    onUvIsSelectedChanged: channelSwitch.currentIndex = uvIsSelected ? 0 : 1

    Item {
        anchors.fill: parent

        Rectangle {
            id: channelSwitch
            objectName: "channelSwitch"

            property int currentIndex: 0

            onCurrentIndexChanged: dialog.uvIsSelected = currentIndex === 0

            anchors.horizontalCenter: parent.horizontalCenter
            width: dialog.width * 0.75
            height: AppStyle.standardButtonHeight
            color: AppStyle.colorButton
            border.color: AppStyle.colorButtonBorder
            radius: AppStyle.standardRadius

            Rectangle {
                objectName: "channelHighlight"
                x: channelSwitch.currentIndex * width
                width: channelSwitch.width / 2
                height: channelSwitch.height
                color: AppStyle.colorForeground
                radius: AppStyle.standardRadius
            }

            Row {
                anchors.fill: parent

                Repeater {
                    model: [qsTrId("button_ultra_violet"), qsTrId("button_infra_red")]

                    AbstractButton {
                        id: cell

                        required property int index
                        required property string modelData

                        objectName: index === 0 ? "channelUv" : "channelIr"
                        width: channelSwitch.width / 2
                        height: channelSwitch.height
                        text: modelData
                        focusPolicy: Qt.StrongFocus
                        onClicked: channelSwitch.currentIndex = index

                        contentItem: TextPrimary {
                            objectName: cell.objectName + "Text"
                            text: cell.text
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            color: channelSwitch.currentIndex === cell.index ? AppStyle.colorPrimary : defaultColor
                        }
                        // Keyboard focus shows as a frame inside the cell.
                        background: Rectangle {
                            color: "transparent"
                            radius: AppStyle.standardRadius
                            border.color: AppStyle.colorAccent
                            border.width: cell.visualFocus ? 2 : 0
                        }
                    }
                }
            }
        }

        CustomScrollView {
            objectName: "channelScroll"
            anchors.top: channelSwitch.bottom
            anchors.topMargin: AppStyle.standardMargin
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            contentWidth: availableWidth
            contentHeight: graphs.implicitHeight

            Row {
                id: graphs
                objectName: "channelGraphs"

                readonly property int graphWidth: Math.floor((width - numbers.width - 2 * spacing) / 2)

                width: parent.width
                spacing: AppStyle.standardMargin

                FilterDetailsGraph {
                    objectName: "channelGraphUv"
                    width: graphs.graphWidth
                    // Long labels end at the graph's edge, not under the neighbour.
                    clip: true
                    filterModel: dialog.filterModel
                    showUV: true
                    enabled: dialog.uvIsSelected
                }

                Column {
                    id: numbers
                    objectName: "channelFilterNumbers"
                    spacing: AppStyle.standardMargin

                    Repeater {
                        model: dialog.filterModel

                        TextValue {
                            required property int index
                            objectName: "channelFilterNumber" + index
                            height: AppStyle.standardButtonHeight
                            verticalAlignment: Text.AlignVCenter
                            text: "#" + (index + 1)
                        }
                    }
                }

                FilterDetailsGraph {
                    objectName: "channelGraphIr"
                    width: graphs.graphWidth
                    clip: true
                    filterModel: dialog.filterModel
                    showUV: false
                    enabled: !dialog.uvIsSelected
                }
            }
        }
    }
}

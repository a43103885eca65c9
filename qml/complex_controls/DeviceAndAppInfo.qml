import QtQuick
import QtQuick.Layouts
import Kivo.Style
import Kivo.Models
import "qrc:/simple_controls"
import "../scripts/translation.js" as Translation

// The device and user summary of a title row's drawer: name, safety tag, active range, the
// logged-in user's roles one per line and the connection state.
Item {
    id: info

    property string devName: ""
    property string safetyTag: ""
    property int activeRange: 0
    property string connectionState: ""
    // Accepted from the stages, not shown.
    property string communicationError: ""
    property int errorCounter: 0
    property int userRoles: 0

    implicitHeight: grid.implicitHeight

    // Names the role bits; its names follow a language switch.
    UserRoleListModel {
        id: roleModel
    }

    component Label: TextSecondary {
        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
        horizontalAlignment: Text.AlignRight
    }

    component Value: TextTertiary {
        Layout.columnSpan: 2
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignLeft | Qt.AlignVCenter
        horizontalAlignment: Text.AlignLeft
        wrapMode: Text.Wrap
    }

    GridLayout {
        id: grid
        width: info.width
        columns: 3
        columnSpacing: AppStyle.standardMargin
        rowSpacing: 0

        Label {
            objectName: "deviceNameLabel"
            text: qsTrId("label_device_name")
        }
        Value {
            objectName: "deviceNameValue"
            text: info.devName
        }

        Label {
            objectName: "safetyTagLabel"
            text: qsTrId("label_serial_number")
        }
        Value {
            objectName: "safetyTagValue"
            text: "#" + info.safetyTag
        }

        Label {
            objectName: "activeRangeLabel"
            text: qsTrId("label_active_range")
        }
        Value {
            objectName: "activeRangeValue"
            text: qsTrId("short_range") + " " + Translation.rangeName(info.activeRange)
        }

        Label {
            objectName: "currentUserLabel"
            Layout.alignment: Qt.AlignRight | Qt.AlignTop
            text: qsTrId("label_current_user")
        }
        Value {
            objectName: "currentUserValue"
            Layout.alignment: Qt.AlignLeft | Qt.AlignTop
            textFormat: Text.StyledText
            // A translated lookup in the binding makes a language switch re-read the names.
            text: {
                qsTrId("label_current_user")
                return roleModel.roleNames(info.userRoles).join("<br>")
            }
        }

        Label {
            objectName: "connectionStateLabel"
            text: qsTrId("label_connection_status")
        }
        Value {
            objectName: "connectionStateValue"
            text: info.connectionState
        }
    }
}

import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// The content of a device-history row: the device's name with its type beside it, its safety
// tag (or, without one, its serial number) and when it was last used. The screens pass the
// date as "yyyy-MM-dd" and the time as "hh:mm" of the local time, and bind selected to the
// row's hover; every text then takes the accent colour.
Item {
    id: savedDevice

    property bool selected: false
    property string date
    property string time
    property string deviceType
    // Accepted and not shown.
    property string displayName
    property string deviceName
    property string deviceSN
    property string safetyTag

    // "#" and the tag, else "S/N:" and the serial number, else nothing. A device file without
    // a tag holds 0, which the history list hands on as "0": no tag either.
    readonly property bool hasSafetyTag: safetyTag !== "" && safetyTag !== "0"
    readonly property string identification: hasSafetyTag
        ? "#" + safetyTag
        : (deviceSN !== "" ? qsTrId("short_serial_number") + deviceSN : "")

    implicitWidth: Math.max(title.implicitWidth + type.implicitWidth, identificationText.implicitWidth, usage.implicitWidth)
    implicitHeight: title.implicitHeight + identificationText.implicitHeight + usage.implicitHeight

    TextListItemTitle {
        id: title
        objectName: "savedDeviceName"
        anchors.left: parent.left
        anchors.top: parent.top
        width: Math.min(implicitWidth, parent.width)
        text: savedDevice.deviceName
        elide: Text.ElideRight
        color: savedDevice.selected ? AppStyle.colorAccent : defaultColor
    }
    TextSecondary {
        id: type
        objectName: "savedDeviceType"
        anchors.right: parent.right
        anchors.top: parent.top
        height: title.height
        verticalAlignment: Text.AlignVCenter
        visible: savedDevice.width > title.implicitWidth + implicitWidth
        text: savedDevice.deviceType
        color: savedDevice.selected ? AppStyle.colorAccent : defaultColor
    }
    TextSecondary {
        id: identificationText
        objectName: "savedDeviceIdentification"
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        visible: savedDevice.identification !== ""
        text: savedDevice.identification
        color: savedDevice.selected ? AppStyle.colorAccent : defaultColor
    }
    TextTertiary {
        id: usage
        objectName: "savedDeviceUsage"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        text: "\uD83D\uDD51 " + savedDevice.date + " " + savedDevice.time
        color: savedDevice.selected ? AppStyle.colorAccent : defaultColor
    }
}

import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// The one-line device strip of a title row: safety tag, device name, active range and the
// kind of the logged-in user. The name disappears rather than being cut when it does not fit.
RowLayout {
    id: infoRow

    property string devInfoName: "ORVAN_12345"
    property string devInfoSerial: "#1234"
    property int devInfoRange: 0
    // Connection state (0 connected, 2 disconnected); the strip shows no icon for it.
    property int devInfoConnState: 0
    property int devInfoUser: 0
    readonly property var rangeIcons: ["range_a", "range_b", "range_c", "range_d"]
    readonly property var userIcons: ["user", "user_technician", "user_safety_expert", "user_security_admin", "certificate"]

    // The picture of an entry of an icon table; none for an index outside it.
    function iconSource(names, index) {
        return index >= 0 && index < names.length ? "qrc:/img/" + names[index] + ".svg" : ""
    }

    readonly property real lineHeight: safetyTagText.height

    spacing: AppStyle.standardMargin

    TextTertiary {
        id: safetyTagText
        objectName: "deviceInfoSafetyTag"
        text: "#" + infoRow.devInfoSerial
        lineHeight: AppStyle.noLineHeight
        elide: Text.ElideRight
    }

    Item {
        id: nameSpace
        objectName: "deviceInfoNameSpace"
        Layout.fillWidth: true
        Layout.preferredHeight: infoRow.lineHeight

        TextTertiary {
            id: nameText
            objectName: "deviceInfoName"
            anchors.centerIn: parent
            width: Math.min(implicitWidth, parent.width)
            text: infoRow.devInfoName
            lineHeight: AppStyle.noLineHeight
            elide: Text.ElideRight
            visible: nameSpace.width >= implicitWidth
        }
    }

    ColoredImage {
        objectName: "deviceInfoRangeIcon"
        Layout.preferredWidth: infoRow.lineHeight
        Layout.preferredHeight: infoRow.lineHeight
        source: infoRow.iconSource(infoRow.rangeIcons, infoRow.devInfoRange)
        visible: source != ""
        color: AppStyle.colorForeground
    }

    ColoredImage {
        objectName: "deviceInfoUserIcon"
        Layout.preferredWidth: infoRow.lineHeight
        Layout.preferredHeight: infoRow.lineHeight
        source: infoRow.iconSource(infoRow.userIcons, infoRow.devInfoUser)
        visible: source != ""
        color: AppStyle.colorForeground
    }
}

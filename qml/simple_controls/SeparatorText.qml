import QtQuick
import QtQuick.Layouts
import Kivo.Style

// A titled divider: a primary text between two lines that fade out towards the ends.
RowLayout {
    id: divider

    property color backgroundColor: AppStyle.colorPrimary
    property color color: AppStyle.colorForeground
    property alias text: title.text

    spacing: AppStyle.standardMargin

    Rectangle {
        objectName: "separatorLineLeft"
        Layout.fillWidth: true
        Layout.preferredWidth: 0
        Layout.alignment: Qt.AlignVCenter
        implicitHeight: AppStyle.standardListSeparatorSize
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: divider.backgroundColor }
            GradientStop { position: 1.0; color: divider.color }
        }
    }

    TextPrimary {
        id: title
        objectName: "separatorTitle"
        Layout.alignment: Qt.AlignVCenter
        verticalAlignment: Text.AlignVCenter
    }

    Rectangle {
        objectName: "separatorLineRight"
        Layout.fillWidth: true
        Layout.preferredWidth: 0
        Layout.alignment: Qt.AlignVCenter
        implicitHeight: AppStyle.standardListSeparatorSize
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: divider.color }
            GradientStop { position: 1.0; color: divider.backgroundColor }
        }
    }
}

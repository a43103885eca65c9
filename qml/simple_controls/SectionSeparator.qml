import QtQuick
import QtQuick.Layouts
import Kivo.Style

// A collapsible section header: a check box between two lines that fade out towards the
// ends. Screens show the section's content while checked is true.
RowLayout {
    id: section

    property color backgroundColor: AppStyle.colorPrimary
    property color color: AppStyle.colorForeground
    property alias text: checkBox.text
    property alias checked: checkBox.checked

    spacing: AppStyle.standardMargin

    Rectangle {
        objectName: "sectionLineLeft"
        Layout.fillWidth: true
        Layout.preferredWidth: 0
        Layout.alignment: Qt.AlignVCenter
        implicitHeight: AppStyle.standardListSeparatorSize
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: section.backgroundColor }
            GradientStop { position: 1.0; color: section.color }
        }
    }

    CustomCheckBox {
        id: checkBox
        objectName: "sectionCheckBox"
        Layout.alignment: Qt.AlignVCenter
    }

    Rectangle {
        objectName: "sectionLineRight"
        Layout.fillWidth: true
        Layout.preferredWidth: 0
        Layout.alignment: Qt.AlignVCenter
        implicitHeight: AppStyle.standardListSeparatorSize
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0.0; color: section.color }
            GradientStop { position: 1.0; color: section.backgroundColor }
        }
    }
}

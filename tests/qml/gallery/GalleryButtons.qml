import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes
import Kivo.Style
import "qrc:/simple_controls"

// Gallery: buttons, tool buttons, check boxes, radio buttons, switches and tabs.
CustomPage {
    width: 500
    height: 800

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 6
        spacing: AppStyle.standardMargin

        CustomButton { Layout.fillWidth: true; text: "Button"; icon.source: "qrc:/img/done_mini.svg" }
        RowLayout {
            Layout.fillWidth: true
            CustomButton { Layout.fillWidth: true; implicitWidth: 100; text: "Checked"; checkable: true; checked: true }
            CustomButton { Layout.fillWidth: true; implicitWidth: 100; text: "Disabled"; enabled: false }
            CustomButton { Layout.fillWidth: true; implicitWidth: 100; text: "Done"; showDoneIcon: true; withShadow: false }
        }
        TextButton { Layout.fillWidth: true; implicitHeight: 80; text: "A text button whose text is long enough to need a second line" }

        Row {
            spacing: AppStyle.standardMargin
            CustomToolButton { text: "Rest"; icon.source: "qrc:/img/edit.svg" }
            CustomToolButton { text: "Checked"; icon.source: "qrc:/img/filter.svg"; checkable: true; checked: true }
            CustomToolButton { text: "Off"; icon.source: "qrc:/img/delete.svg"; enabled: false }
            CustomToolButton { text: "A longer tool text"; icon.source: "qrc:/img/connect.svg" }
            MoreButton {}
            HelpButton {}
        }

        Row {
            spacing: 12
            CustomCheckBox { text: "Off" }
            CustomCheckBox { text: "On"; checked: true }
            CustomCheckBox { text: "Partly"; tristate: true; checkState: Qt.PartiallyChecked }
        }
        Row {
            spacing: 12
            CustomCheckBox { text: "Underlined"; checked: true; showUnderLine: true; underLineStyle: ShapePath.DashLine; checkMarkColor: AppStyle.chartColors[0] }
            CustomCheckBox { text: "Looks enabled"; checked: true; enabled: false; lookEnabled: true }
            CustomCheckBox { text: "Disabled"; enabled: false }
        }
        Row {
            spacing: 12
            CustomRadioButton { text: "English"; checked: true }
            CustomRadioButton { text: "Deutsch" }
            CustomRadioButton { text: "Shown"; checked: true; enabled: false; lookEnabled: true }
        }
        Row {
            spacing: 12
            CustomSwitch { text: "Switch on"; checked: true }
            CustomSwitch { text: "Switch off" }
        }

        CustomTabBar {
            Layout.fillWidth: true
            currentIndex: 1
            CustomTabButton { text: "Connect"; icon.source: "qrc:/img/connect.svg" }
            CustomTabButton { text: "History"; icon.source: "qrc:/img/data_history.svg" }
            CustomTabButton { text: "Off"; icon.source: "qrc:/img/lock.svg"; enabled: false }
        }

        Item { Layout.fillHeight: true }
    }
}

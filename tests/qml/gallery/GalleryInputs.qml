import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// Gallery: text fields, combo box, spin boxes and tumbler in a group box.
CustomPage {
    width: 500
    height: 800

    CustomGroupBox {
        anchors.fill: parent
        anchors.margins: 12
        title: "Inputs"

        ColumnLayout {
            anchors.fill: parent
            spacing: 12

            CustomTextField { Layout.fillWidth: true; placeholderText: "Device name" }
            CustomTextField { Layout.fillWidth: true; text: "Burner 3" }
            CustomTextField { Layout.fillWidth: true; text: "20"; suffix: " mA" }
            CustomTextField { Layout.fillWidth: true; text: "Disabled"; enabled: false }
            CustomComboBox { Layout.fillWidth: true; model: ["19200 baud", "38400 baud", "57600 baud"] }
            CustomSpinBox { from: 1; to: 10; value: 3; prefix: qsTrId("prefix_filter_number") }
            CustomSpinBox { from: 0; to: 100; value: 80; suffix: " %" }
            CustomFloatSpinBox { realValue: 1.5; locale: Qt.locale("C") }
            CustomTumbler {
                Layout.preferredWidth: 120
                Layout.preferredHeight: 200
                model: 23
                suffix: " h"
                Component.onCompleted: setCurrentIndex(5)
            }
            Item { Layout.fillHeight: true }
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// Gallery: the text roles, separators and coloured images.
CustomPage {
    width: 500
    height: 800
    emblemText: "T"

    ColumnLayout {
        objectName: "galleryTextsColumn"
        anchors.fill: parent
        anchors.margins: 12
        spacing: AppStyle.standardMargin

        TextPageTitle { Layout.fillWidth: true; text: "Page title that is long enough to wrap onto a second line" }
        TextListItemTitle { text: "List item title" }
        TextPrimary { text: "Primary text 0123456789" }
        TextPrimary { text: "Primary text, disabled"; enabled: false }
        TextSecondary { text: "Secondary text" }
        TextTertiary { text: "Tertiary text" }
        TextValue { text: "Value 0123456789" }
        TextValueRow { Layout.fillWidth: true; label: "Serial number"; value: "0011.7230.6111" }
        TextValueRow { Layout.fillWidth: true; label: "Bold"; value: "42"; bold: true; labelToValue: 0.25 }
        Separator { Layout.fillWidth: true }
        SectionSeparator { Layout.fillWidth: true; text: "Section"; checked: true }
        SeparatorText { Layout.fillWidth: true; text: "Divider" }

        Row {
            spacing: AppStyle.standardMargin
            Repeater {
                model: ["close", "done_mini", "question", "lock", "range_a", "user_technician", "chart_line", "emoji_happy"]
                ColoredImage {
                    width: AppStyle.customIconHeight
                    height: width
                    source: "qrc:/img/" + modelData + ".svg"
                    color: AppStyle.colorForeground
                }
            }
        }

        Row {
            spacing: AppStyle.standardMargin
            Repeater {
                model: ["flame_on", "flame_off", "signalquality_low", "signalquality_perfect", "language-en", "language-de", "logo"]
                ColoredImage {
                    width: modelData === "logo" ? 120 : AppStyle.customIconHeight
                    height: AppStyle.customIconHeight
                    source: "qrc:/img/" + modelData + ".svg"
                    overlayEnabled: false
                }
            }
        }

        Item { Layout.fillHeight: true }
    }
}

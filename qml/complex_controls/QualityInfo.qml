import QtQuick
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"

// A rating face with the text for that rating, an optional title and info text above, and a
// help button at the right that shows for neutral and bad ratings unless the caller decides.
// QualityRating is declared twice on purpose: callers write both QualityInfo.QualityRating.Bad
// and the unscoped QualityInfo.Bad.
Column {
    id: mainElement

    enum QualityRating {
        Good = 0,
        Neutral = 1,
        Bad = 2
    }

    property int qualityRating: QualityInfo.QualityRating.Neutral
    property string titleText: "No Title"
    property string infoText: "No Text"
    property string textGood: "No Text"
    property string textNeutral: "No Text"
    property string textBad: "No Text"
    property alias toolBar: toolBar
    property alias helpButtonVisible: helpButton.visible

    readonly property string ratingText: qualityRating === QualityInfo.QualityRating.Good ? textGood
        : qualityRating === QualityInfo.QualityRating.Bad ? textBad : textNeutral

    signal helpButtonClicked()

    width: AppStyle.appSizeMin
    spacing: AppStyle.standardMargin

    TextPrimary {
        objectName: "qualityInfoTitle"
        width: parent.width
        visible: text !== ""
        text: mainElement.titleText
    }

    TextTertiary {
        objectName: "qualityInfoText"
        width: parent.width
        wrapMode: Text.Wrap
        visible: text !== ""
        text: mainElement.infoText
    }

    Row {
        width: parent.width
        spacing: AppStyle.standardMargin

        QualityIndicator {
            id: indicator
            objectName: "qualityInfoIndicator"
            anchors.verticalCenter: parent.verticalCenter
            qualityRating: mainElement.qualityRating
        }

        TextSecondary {
            objectName: "qualityInfoRatingText"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - indicator.width - toolBar.width - 2 * parent.spacing
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            text: mainElement.ratingText
        }

        CustomToolBar {
            id: toolBar
            objectName: "qualityInfoToolBar"
            anchors.verticalCenter: parent.verticalCenter
            // Room for every button: one slot each, with spacing once there are several.
            width: buttonCalcuationWidth * Math.max(1, buttonCount)
            backgroundColor: "transparent"
            buttonModel: ObjectModel {
                HelpButton {
                    id: helpButton
                    objectName: "qualityInfoHelpButton"
                    visible: mainElement.qualityRating !== QualityInfo.QualityRating.Good
                    onClicked: mainElement.helpButtonClicked()
                }
            }
        }
    }
}

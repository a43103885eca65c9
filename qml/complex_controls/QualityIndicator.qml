import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// A three-level rating as a face on a coloured disc: good, neutral, bad. Any other value
// shows the neutral colour and the default picture.
Item {
    id: indicator

    enum QualityRating {
        Good = 0,
        Neutral = 1,
        Bad = 2
    }

    property int qualityRating: QualityIndicator.QualityRating.Neutral
    property color indicatorColor: AppStyle.colorForeground

    readonly property color backgroundColor: qualityRating === QualityIndicator.QualityRating.Good ? AppStyle.colorGood
        : qualityRating === QualityIndicator.QualityRating.Bad ? AppStyle.colorBad : AppStyle.colorNeutral
    readonly property url faceSource: qualityRating === QualityIndicator.QualityRating.Good ? "qrc:/img/emoji_happy.svg"
        : qualityRating === QualityIndicator.QualityRating.Neutral ? "qrc:/img/emoji_neutral.svg"
        : qualityRating === QualityIndicator.QualityRating.Bad ? "qrc:/img/emoji_sad.svg" : "qrc:/img/default.svg"

    implicitWidth: AppStyle.customIconHeight
    implicitHeight: AppStyle.customIconHeight
    opacity: enabled ? 1.0 : 0.3

    ColoredImage {
        objectName: "qualityBackground"
        anchors.fill: parent
        source: "qrc:/img/emoji_background.svg"
        color: indicator.backgroundColor
    }

    ColoredImage {
        objectName: "qualityFace"
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        source: indicator.faceSource
        color: indicator.indicatorColor
    }
}

import QtQuick
import Kivo.Style

// A separator line, strongest in the middle and fading into backgroundColor at both ends.
// It is a 1 x 1 dot until its user stretches it.
Rectangle {
    id: separator

    property color backgroundColor: AppStyle.colorPrimary

    color: AppStyle.colorForeground
    width: AppStyle.standardListSeparatorSize
    height: AppStyle.standardListSeparatorSize
    implicitWidth: AppStyle.standardListSeparatorSize
    implicitHeight: AppStyle.standardListSeparatorSize

    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: separator.backgroundColor }
        GradientStop { position: 0.5; color: separator.color }
        GradientStop { position: 1.0; color: separator.backgroundColor }
    }
}

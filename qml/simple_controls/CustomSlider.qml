import QtQuick
import QtQuick.Controls
import Kivo.Style

// The interface's slider: the Basic style's slider in the style's colours.
Slider {
    palette.light: AppStyle.colorAccent
    palette.dark: AppStyle.colorForeground
    palette.midlight: AppStyle.colorForegroundAlt
    palette.windowText: AppStyle.colorForeground
    palette.window: AppStyle.colorForeground
    palette.mid: AppStyle.colorPrimary
    palette.highlight: AppStyle.colorAccent
}

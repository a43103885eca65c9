import QtQuick
import QtQuick.Controls
import Kivo.Style

// The interface's range slider, coloured like CustomSlider.
RangeSlider {
    palette.light: AppStyle.colorAccent
    palette.dark: AppStyle.colorForeground
    palette.midlight: AppStyle.colorForegroundAlt
    palette.windowText: AppStyle.colorForeground
    palette.window: AppStyle.colorForeground
    palette.mid: AppStyle.colorPrimary
    palette.highlight: AppStyle.colorAccent
}

import QtQuick
import QtQuick.Controls
import Kivo.Style

// The Basic switch in the interface's colours.
Switch {
    font.family: standardFont.name
    palette.light: AppStyle.colorAccent
    palette.dark: AppStyle.colorAccent
    palette.midlight: AppStyle.colorForeground
    palette.windowText: AppStyle.colorForeground
    palette.window: AppStyle.colorForeground
    palette.mid: AppStyle.colorPrimary
    palette.highlight: AppStyle.colorAccent
}

import QtQuick
import QtQuick.Controls
import Kivo.Style

// The Basic progress bar in the interface's colours: the filled part in the foreground colour
// on a track in the alternate background.
ProgressBar {
    palette.dark: AppStyle.colorForeground
    palette.midlight: AppStyle.colorBackgroundAlt
}

import QtQuick
import QtCharts
import Kivo.Style

// The styled chart view every chart of the interface derives from. Only colours and fonts are
// bound to the style; the chart theme stays, so a style switch restyles the chart through them.
ChartView {
    margins.left: 0
    margins.right: 0
    margins.top: 0
    margins.bottom: 0

    titleFont.family: standardFont.name
    titleFont.pixelSize: AppStyle.fontSizePrimaryText
    titleFont.weight: AppStyle.fontWeightPrimaryText

    backgroundColor: "transparent"
    plotAreaColor: AppStyle.colorPrimary

    legend.borderColor: AppStyle.colorPrimary
    legend.color: AppStyle.colorForegroundAlt
    legend.font.family: standardFont.name
    legend.font.pixelSize: AppStyle.fontSizePrimaryText
    legend.font.weight: AppStyle.fontWeightPrimaryText
}

import QtQuick
import QtCharts
import Kivo.Style

// A DateTimeAxis in the chart colours of the style.
DateTimeAxis {
    color: AppStyle.colorForegroundAlt
    labelsColor: AppStyle.colorForegroundAlt
    gridLineColor: AppStyle.colorBackground
    minorGridLineColor: AppStyle.colorBackgroundAlt
    format: "hh:mm:ss"
}

import QtQuick
import QtCharts
import Kivo.Style

// A CategoryAxis in the chart colours of the style.
CategoryAxis {
    color: AppStyle.colorForegroundAlt
    labelsColor: AppStyle.colorForegroundAlt
    gridLineColor: AppStyle.colorBackground
    minorGridLineColor: AppStyle.colorBackgroundAlt
}

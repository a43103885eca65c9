import QtQuick
import QtCharts
import Kivo.Style

// A ValueAxis in the chart colours of the style.
ValueAxis {
    color: AppStyle.colorForegroundAlt
    labelsColor: AppStyle.colorForegroundAlt
    gridLineColor: AppStyle.colorBackground
    minorGridLineColor: AppStyle.colorBackgroundAlt
}

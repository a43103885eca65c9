import QtQuick
import QtCharts
import Kivo.Style

// A BarCategoryAxis in the chart colours of the style.
BarCategoryAxis {
    color: AppStyle.colorForegroundAlt
    labelsColor: AppStyle.colorForegroundAlt
    gridLineColor: AppStyle.colorBackground
    minorGridLineColor: AppStyle.colorBackgroundAlt
}

import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// A grid of rows whose column count follows its width: as many columns of itemWidth (plus a
// margin) as fit, at least one, sharing the whole width. The placing code sets model and
// delegate; delegates size themselves to cellWidth and cellHeight. An empty grid says so.
GridView {
    id: grid

    property int itemWidth: AppStyle.defaultListItemWidth
    property int itemHeight: AppStyle.defaultListItemHeight
    readonly property int columns: Math.max(1, Math.floor(width / (itemWidth + AppStyle.standardMargin)))

    cellWidth: width / columns
    cellHeight: itemHeight + AppStyle.standardMargin
    clip: true

    // On the view itself, not on its moving content.
    TextPrimary {
        objectName: "emptyListPlaceholder"
        parent: grid
        anchors.centerIn: grid
        visible: grid.count === 0
        text: qsTrId("label_empty_list")
        font.weight: Font.Bold
        font.pixelSize: 24
        color: AppStyle.colorForegroundAlt
    }
}

import QtQuick
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The data sets of a stored auto-learn file; Details shows the per-filter figures of one of
// them in a dialog. The owner answers showEntry by filling filterModel with that set.
CustomPage {
    id: screen

    property alias model: grid.model
    property var filterModel: null
    readonly property alias detailsDialog: detailsDialog
    readonly property alias detailsGraph: detailsGraph

    signal showEntry(string uuid)

    // The graph's channels are set before showEntry, whose new figures rebuild it.
    function openDetails(row) {
        detailsGraph.hasDataFlameIR = row.hasFlameData
        detailsGraph.hasDataFlameUV = row.hasFlameData
        detailsGraph.hasDataBacklightIR = row.hasBacklightData
        detailsGraph.hasDataBacklightUV = row.hasBacklightData
        showEntry(row.uuid)
        detailsDialog.open()
    }

    objectName: "screenHistoryViewAutoLearnData"
    title: qsTrId("screen_title_save_auto_learn_data")

    AdjustingGridView {
        id: grid
        objectName: "historyAutoLearnGrid"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        currentIndex: -1
        itemHeight: Math.max(AppStyle.defaultListItemHeight, 2 * AppStyle.fontSizeSecondaryText + 24 + 4 * AppStyle.standardMargin)

        delegate: Item {
            id: cell

            required property int index
            required property var model

            width: grid.cellWidth
            height: grid.cellHeight

            ListItem {
                objectName: "historyAutoLearnRow" + cell.index
                anchors.fill: parent
                anchors.rightMargin: AppStyle.standardMargin
                anchors.bottomMargin: AppStyle.standardMargin
                toolbarEnabled: true
                toolbarMaxButtons: 1
                toolbarButtonModel: ObjectModel {
                    CustomToolButton {
                        objectName: "historyAutoLearnDetails" + cell.index
                        icon.source: "qrc:/img/training_data.svg"
                        text: qsTrId("tool_button_details")
                        onClicked: screen.openDetails(cell.model)
                    }
                }
                onClicked: screen.openDetails(cell.model)

                AutoLearnMetaData {
                    commentFlame: cell.model.commentFlame
                    commentBacklight: cell.model.commentBacklight
                    rangeFlame: cell.model.rangeFlame
                    rangeBacklight: cell.model.rangeBacklight
                    dateFlame: cell.model.dateFlame.utc
                    opTimeFlame: cell.model.dateFlame.opTime
                    dateBacklight: cell.model.dateBacklight.utc
                    opTimeBacklight: cell.model.dateBacklight.opTime
                    hasFlameData: cell.model.hasFlameData
                    hasBacklightData: cell.model.hasBacklightData
                    isDummyEntry: cell.model.isDummy
                }
            }
        }
    }

    CustomDialog {
        id: detailsDialog
        objectName: "historyAutoLearnDetailsDialog"
        dialogTitle: qsTrId("dialog_title_measurement_details")

        MeasurementDataGraph {
            id: detailsGraph
            objectName: "historyAutoLearnGraph"
            anchors.fill: parent
            filterModel: screen.filterModel
        }
    }
}

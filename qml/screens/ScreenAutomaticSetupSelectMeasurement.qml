import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import Kivo.Models
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/models"

// Picks one measurement stored on the device. The list opens narrowed to the wanted kind and
// the active range; its first row stands for "no stored measurement" and passes every filter.
CustomPage {
    id: page

    property bool showFlameData: true
    property bool showBacklightData: true
    property alias measurementListModel: sortFilter.sourceModel
    property string selectedMeasurementUUID: ""
    readonly property bool isTransient: false
    readonly property alias sortFilterModel: sortFilter
    readonly property alias filterBar: bar
    readonly property alias selection: selection
    readonly property alias grid: grid
    readonly property alias selectButton: selectButton

    signal nextStep()

    // Keeps the bar's chip and the model's role in step with a control of the filter pop-up.
    function applyFilter(role, label, on) {
        const active = bar.activeFilters().indexOf(role) >= 0
        if (on && !active)
            bar.addFilter(role, label)
        else if (!on && active)
            bar.removeFilter(role)
    }

    objectName: "screenAutomaticSetupSelectMeasurement"
    title: ""

    header: SortFilterBar {
        id: bar
        objectName: "selectMeasurementBar"
        width: page.width
        filterIcon: "qrc:/img/filter.svg"
        filterText: qsTrId("tool_button_filter")
        filterItem: Column {
            spacing: AppStyle.standardMargin

            TextSecondary {
                objectName: "selectMeasurementFilterText"
                text: qsTrId("text_select_filter")
            }
            CustomRadioButton {
                id: flameChoice
                objectName: "selectMeasurementFlameFilter"
                text: qsTrId("label_flame_data")
                checked: page.showFlameData
                onCheckedChanged: page.applyFilter(AutoLearnListModel.HasFlameData, text, checked)
            }
            CustomRadioButton {
                id: backlightChoice
                objectName: "selectMeasurementBacklightFilter"
                text: qsTrId("label_backlight_data")
                checked: page.showBacklightData && !page.showFlameData
                onCheckedChanged: page.applyFilter(AutoLearnListModel.HasBacklightData, text, checked)
            }
            CustomCheckBox {
                id: activeRangeChoice
                objectName: "selectMeasurementActiveRangeFilter"
                text: qsTrId("label_active_range_only")
                onCheckedChanged: page.applyFilter(AutoLearnListModel.IsActiveRange, text, checked)
            }
        }
        onFilterAdded: (filterId) => sortFilter.addBoolFilterRole(filterId)
        onFilterRemoved: (filterId) => {
            sortFilter.removeBoolFilterRole(filterId)
            if (filterId === AutoLearnListModel.HasFlameData)
                flameChoice.checked = false
            else if (filterId === AutoLearnListModel.HasBacklightData)
                backlightChoice.checked = false
            else if (filterId === AutoLearnListModel.IsActiveRange)
                activeRangeChoice.checked = false
        }
        onSortFilterChanged: sortFilter.filterText = filterPattern
    }

    Component.onCompleted: {
        // The initial radio state raises no change: add its filters here.
        if (flameChoice.checked)
            applyFilter(AutoLearnListModel.HasFlameData, flameChoice.text, true)
        if (backlightChoice.checked)
            applyFilter(AutoLearnListModel.HasBacklightData, backlightChoice.text, true)
        activeRangeChoice.checked = true
    }

    SortFilterModel {
        id: sortFilter
        filterRole: Qt.DisplayRole
        sortRole: Qt.DisplayRole
    }

    MultiSelectModel {
        id: selection
        sourceModel: sortFilter
        enableMultiselection: false
        delegate: ListItem {
            id: row
            property var modelData
            selectable: true
            selected: parent ? parent.checked : false
            clickEnabled: false

            AutoLearnMetaData {
                commentFlame: row.modelData.commentFlame
                commentBacklight: row.modelData.commentBacklight
                rangeFlame: row.modelData.rangeFlame
                rangeBacklight: row.modelData.rangeBacklight
                dateFlame: row.modelData.dateFlame.utc
                opTimeFlame: row.modelData.dateFlame.opTime
                dateBacklight: row.modelData.dateBacklight.utc
                opTimeBacklight: row.modelData.dateBacklight.opTime
                hasFlameData: row.modelData.hasFlameData
                hasBacklightData: row.modelData.hasBacklightData
                isDummyEntry: row.modelData.isDummy
            }
        }
    }

    // A selected row names the stored set; deselecting keeps the last choice.
    Connections {
        target: selection.selected
        function onCountChanged() {
            if (selection.selected.count > 0)
                page.selectedMeasurementUUID = selection.selected.get(0).model.uuid
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        AdjustingGridView {
            id: grid
            objectName: "selectMeasurementGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: selection.model
        }

        CustomButton {
            id: selectButton
            objectName: "selectMeasurementButton"
            Layout.fillWidth: true
            implicitHeight: AppStyle.standardButtonHeight
            text: qsTrId("button_select_measurement")
            enabled: page.selectedMeasurementUUID !== ""
            onClicked: page.nextStep()
        }
    }
}

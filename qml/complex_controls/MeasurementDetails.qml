import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// The figures of one auto-learn measurement for the filter chosen per channel: lowest flame
// and highest background intensity and their distance, for IR and UV. A row map is read
// from the filter model again only when its choice changes, the model is replaced, or the
// model reports a change of the chosen row; changes of other rows leave the figures alone.
Column {
    id: details

    property alias selectedFilterUV: uvFilterBox.currentIndex
    property alias selectedFilterIR: irFilterBox.currentIndex
    property var filterModel: null
    property var modelDataUV: null
    property var modelDataIR: null

    function reloadUV() {
        if (filterModel)
            modelDataUV = filterModel.get(selectedFilterUV)
    }
    function reloadIR() {
        if (filterModel)
            modelDataIR = filterModel.get(selectedFilterIR)
    }
    // An intensity as a whole number; empty while there is no figure.
    function intensityText(map, role) {
        const value = map ? map[role] : undefined
        return value === undefined || value === null ? "" : String(Math.round(value))
    }
    // The flame-to-background ratio in percent, without decimals.
    function distanceText(map, role) {
        const value = map ? map[role] : undefined
        return value === undefined || value === null ? "" : (value * 100).toFixed(0)
    }

    spacing: AppStyle.standardMargin

    onSelectedFilterUVChanged: reloadUV()
    onSelectedFilterIRChanged: reloadIR()
    onFilterModelChanged: {
        reloadUV()
        reloadIR()
    }

    Connections {
        target: details.filterModel
        ignoreUnknownSignals: true
        function onDataChanged(topLeft, bottomRight) {
            const first = topLeft.row
            const last = bottomRight.row
            if (details.selectedFilterUV >= first && details.selectedFilterUV <= last)
                details.reloadUV()
            if (details.selectedFilterIR >= first && details.selectedFilterIR <= last)
                details.reloadIR()
        }
    }

    TextSecondary {
        objectName: "measurementDetailsHint"
        width: parent.width
        wrapMode: Text.Wrap
        text: qsTrId("text_select_filter_from_list")
    }

    Row {
        width: parent.width
        height: AppStyle.standardButtonHeight
        spacing: AppStyle.standardMargin

        readonly property real boxWidth: (width - uvLabel.width - irLabel.width - 3 * spacing) / 2

        TextSecondary {
            id: uvLabel
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            lineHeight: AppStyle.noLineHeight
            text: qsTrId("UV:")
        }
        CustomComboBox {
            id: uvFilterBox
            objectName: "measurementDetailsUVBox"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.boxWidth
            model: details.filterModel
            textRole: "displayName"
            // A refill of the model (reset, then new rows) leaves no row chosen: the first
            // one is chosen again, as when the model first got rows.
            onCountChanged: if (count > 0 && currentIndex < 0) currentIndex = 0
        }
        TextSecondary {
            id: irLabel
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            lineHeight: AppStyle.noLineHeight
            text: qsTrId("IR:")
        }
        CustomComboBox {
            id: irFilterBox
            objectName: "measurementDetailsIRBox"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.boxWidth
            model: details.filterModel
            textRole: "displayName"
            // A refill of the model (reset, then new rows) leaves no row chosen: the first
            // one is chosen again, as when the model first got rows.
            onCountChanged: if (count > 0 && currentIndex < 0) currentIndex = 0
        }
    }

    Separator {
        width: parent.width
    }

    TextPrimary {
        text: qsTrId("label_min_flame_intensity")
    }
    TextValueRow {
        objectName: "measurementDetailsMinFlameIR"
        width: parent.width
        label: qsTrId("label_i_intensity")
        value: details.intensityText(details.modelDataIR, "minFlameIR")
    }
    TextValueRow {
        objectName: "measurementDetailsMinFlameUV"
        width: parent.width
        label: qsTrId("label_u_intensity")
        value: details.intensityText(details.modelDataUV, "minFlameUV")
    }

    TextPrimary {
        text: qsTrId("label_max_backlight_intensity")
    }
    TextValueRow {
        objectName: "measurementDetailsMaxBacklightIR"
        width: parent.width
        label: qsTrId("label_i_intensity")
        value: details.intensityText(details.modelDataIR, "maxBacklightIR")
    }
    TextValueRow {
        objectName: "measurementDetailsMaxBacklightUV"
        width: parent.width
        label: qsTrId("label_u_intensity")
        value: details.intensityText(details.modelDataUV, "maxBacklightUV")
    }

    TextPrimary {
        text: qsTrId("label_calculated_distance")
    }
    TextValueRow {
        objectName: "measurementDetailsDistanceIR"
        width: parent.width
        label: qsTrId("label_i_distance")
        value: details.distanceText(details.modelDataIR, "flameBacklightRatioIR")
    }
    TextValueRow {
        objectName: "measurementDetailsDistanceUV"
        width: parent.width
        label: qsTrId("label_u_distance")
        value: details.distanceText(details.modelDataUV, "flameBacklightRatioUV")
    }
}

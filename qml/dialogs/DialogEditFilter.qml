import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The digital filter of one channel. The caller writes the device's filter (preSelectedFilter)
// and its own choice (userSelectedFilter) before opening; Apply takes the filter marked, Discard
// marks the device's filter again for the next opening and keeps userSelectedFilter.
DialogApplyDiscard {
    id: dialog

    required property var filterModel
    property alias preSelectedFilter: selector.preSelectedFilter
    property int userSelectedFilter: 0
    property alias showUV: selector.showUV
    property alias selectedFilterName: selector.selectedFilterName

    objectName: "dialogEditFilter"
    dialogTitle: qsTrId("dialog_title_edit_filter")

    onUserSelectedFilterChanged: selector.userSelectedFilter = userSelectedFilter
    onAccepted: userSelectedFilter = selector.userSelectedFilter
    onRejected: selector.userSelectedFilter = selector.preSelectedFilter

    CustomScrollView {
        id: scroll
        objectName: "filterScroll"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        contentWidth: availableWidth
        contentHeight: selector.implicitHeight

        SelectorFilter {
            id: selector
            objectName: "filterSelector"
            width: scroll.availableWidth
            filterModel: dialog.filterModel
        }
    }
}

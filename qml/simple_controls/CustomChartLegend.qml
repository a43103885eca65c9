import QtQuick
import QtQuick.Controls
import QtQuick.Shapes
import Kivo.Style

// The legend above a line chart: a strip of coloured entries and an edit popup whose check
// boxes show and hide single lines or whole groups (reported through togglePlotLine), with a
// switch for the min/max envelope. The selections live in the legend's lists and member
// models, so the strip and the popup can be rebuilt at any time.
Item {
    id: legend

    property int maxPopupHeight: 200
    property bool showEnvelope: true

    property var names: []
    property var colors: []
    property var selected: []
    property int count: 0
    property var groupMap: ({})

    // Bumped on every stored selection, so the check boxes read the stored state again.
    property int selectionRevision: 0

    readonly property alias popup: editPopup

    signal togglePlotLine(string name, bool show)

    implicitHeight: 2 * AppStyle.fontSizeSecondaryText + 10

    // Appends an entry; the member arrays are paired up to the shortest of them. A name that is
    // already an entry is refused: two entries would otherwise share one group.
    function addSeries(name, color, groupEntries, groupColors, groupStyles) {
        if (names.indexOf(name) >= 0) {
            console.log("CustomChartLegend::addSeries(): refused, an entry named", name, "exists already")
            return false
        }
        const entries = groupEntries || []
        const entryColors = groupColors || []
        const styles = groupStyles || []
        const members = memberModel.createObject(legend)
        const paired = Math.min(entries.length, entryColors.length, styles.length)
        for (let i = 0; i < paired; ++i)
            members.append({ name: String(entries[i]), color: String(entryColors[i]), style: Number(styles[i]), selected: true })

        const map = groupMap
        map[name] = members
        groupMap = map
        names = names.concat([name])
        colors = colors.concat([color])
        selected = selected.concat([true])
        count = count + 1
        return true
    }

    // The state an entry's check box shows: from its members when it has any.
    function entryCheckState(index) {
        const members = groupMap[names[index]]
        if (!members || members.count === 0)
            return selected[index] ? Qt.Checked : Qt.Unchecked
        let shown = 0
        for (let i = 0; i < members.count; ++i) {
            if (members.get(i).selected)
                ++shown
        }
        if (shown === members.count)
            return Qt.Checked
        return shown === 0 ? Qt.Unchecked : Qt.PartiallyChecked
    }

    // An entry changed to checked or unchecked: it and every member follow.
    function setEntrySelected(index, show) {
        const name = names[index]
        togglePlotLine(name, show)
        const stored = selected.slice()
        stored[index] = show
        selected = stored
        const members = groupMap[name]
        for (let i = 0; members && i < members.count; ++i) {
            members.setProperty(i, "selected", show)
            togglePlotLine(members.get(i).name, show)
        }
        ++selectionRevision
    }

    // A member was toggled: the entry takes the state of all its members; a whole state runs
    // the entry's rule.
    function setMemberSelected(index, memberIndex, show) {
        const members = groupMap[names[index]]
        members.setProperty(memberIndex, "selected", show)
        togglePlotLine(members.get(memberIndex).name, show)
        const state = entryCheckState(index)
        ++selectionRevision
        if (state !== Qt.PartiallyChecked)
            setEntrySelected(index, state === Qt.Checked)
    }

    Component {
        id: memberModel
        ListModel {}
    }

    Flickable {
        id: strip
        objectName: "legendStrip"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: editIcon.left
        clip: true
        contentWidth: Math.max(width, stripRow.width)
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds

        ScrollBar.horizontal: CustomScrollBar {}

        Row {
            id: stripRow
            x: (strip.contentWidth - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Repeater {
                model: legend.count
                delegate: Row {
                    objectName: "legendStripEntry_" + legend.names[index]
                    spacing: AppStyle.standardMargin

                    Rectangle {
                        objectName: "legendStripColor"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        color: legend.colors[index]
                    }
                    TextSecondary {
                        anchors.verticalCenter: parent.verticalCenter
                        text: legend.names[index]
                    }
                }
            }
        }
    }

    ColoredImage {
        id: editIcon
        objectName: "legendEditIcon"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 2 * AppStyle.fontSizeSecondaryText
        height: width
        source: "qrc:/img/edit.svg"
        color: AppStyle.colorForeground

        MouseArea {
            anchors.fill: parent
            onClicked: editPopup.open()
        }
    }

    CustomPopup {
        id: editPopup
        objectName: "legendPopup"

        readonly property real entriesHeightLimit: legend.maxPopupHeight - topPadding - bottomPadding

        x: (legend.width - width) / 2
        y: 0

        contentItem: Item {
            implicitWidth: Math.min(entryColumns.width + contentRow.spacing + toolColumn.width,
                                    legend.width - editPopup.leftPadding - editPopup.rightPadding)
            implicitHeight: Math.max(Math.min(entryColumns.height, editPopup.entriesHeightLimit),
                                     toolColumn.height) + 10

            Row {
                id: contentRow
                anchors.fill: parent
                spacing: AppStyle.standardMargin

                Flickable {
                    id: entriesView
                    objectName: "legendEntriesView"
                    width: contentRow.width - contentRow.spacing - toolColumn.width
                    height: contentRow.height
                    clip: true
                    contentWidth: entryColumns.width
                    contentHeight: height
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds

                    ScrollBar.horizontal: CustomScrollBar {}

                    Row {
                        id: entryColumns
                        spacing: AppStyle.standardMargin

                        Repeater {
                            model: legend.count
                            delegate: Column {
                                id: entryColumn

                                required property int index
                                readonly property var members: legend.groupMap[legend.names[index]]

                                spacing: AppStyle.standardMargin

                                CustomCheckBox {
                                    id: entryBox
                                    objectName: "legendEntryBox_" + legend.names[entryColumn.index]
                                    text: legend.names[entryColumn.index]
                                    checkMarkColor: legend.colors[entryColumn.index]
                                    checkState: {
                                        legend.selectionRevision
                                        return legend.entryCheckState(entryColumn.index)
                                    }
                                    // A click from any state leads to checked or unchecked.
                                    nextCheckState: function() {
                                        return checkState === Qt.Checked ? Qt.Unchecked : Qt.Checked
                                    }
                                    onClicked: legend.setEntrySelected(entryColumn.index, checkState === Qt.Checked)
                                }

                                ListView {
                                    objectName: "legendMembers_" + legend.names[entryColumn.index]
                                    width: entryBox.width
                                    height: Math.min(contentHeight, Math.max(0, editPopup.entriesHeightLimit
                                                                             - entryBox.height - AppStyle.standardMargin))
                                    visible: count > 0
                                    clip: true
                                    boundsBehavior: Flickable.StopAtBounds
                                    model: entryColumn.members
                                    ScrollBar.vertical: CustomScrollBar {}

                                    delegate: CustomCheckBox {
                                        required property int index
                                        required property string name
                                        required property color color
                                        required property int style
                                        required property bool selected

                                        objectName: "legendMemberBox_" + name
                                        text: name
                                        checkMarkColor: color
                                        showUnderLine: true
                                        underLineStyle: style === 2 ? ShapePath.DashLine : ShapePath.SolidLine
                                        checked: {
                                            legend.selectionRevision
                                            return selected
                                        }
                                        onClicked: legend.setMemberSelected(entryColumn.index, index, checked)
                                    }
                                }
                            }
                        }
                    }
                }

                Column {
                    id: toolColumn
                    spacing: AppStyle.standardMargin

                    CustomToolButton {
                        objectName: "legendCloseButton"
                        icon.source: "qrc:/img/close.svg"
                        onClicked: editPopup.close()
                    }
                    CustomToolButton {
                        objectName: "legendEnvelopeButton"
                        icon.source: legend.showEnvelope ? "qrc:/img/chart_envelope.svg" : "qrc:/img/chart_line.svg"
                        onClicked: legend.showEnvelope = !legend.showEnvelope
                    }
                }
            }
        }
    }
}

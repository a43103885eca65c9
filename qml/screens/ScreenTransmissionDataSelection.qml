import QtQuick
import QtQuick.Controls
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The parameters of a stored set, shown before they are sent to the device. The button sends
// the set as a whole, named by the id it was loaded from, never by a row of the list.
CustomPage {
    id: page

    objectName: "screenTransmissionDataSelection"
    title: qsTrId("screen_title_select_transmision_data")

    property string selectButtonText: ""
    required property var listModel

    signal transmitData(string uuid)

    ParameterListView {
        objectName: "transmissionParameterList"
        anchors.fill: parent
        parameterListModel: page.listModel
        showSortFilterBar: true
        isEditable: false
    }

    footer: CustomButton {
        objectName: "transmitButton"
        width: page.width
        implicitHeight: AppStyle.standardButtonHeight
        text: page.selectButtonText
        enabled: page.listModel !== null && page.listModel !== undefined
        onClicked: page.transmitData(page.listModel.sourceUUID())
    }
}

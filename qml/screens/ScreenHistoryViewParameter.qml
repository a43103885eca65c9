import QtQuick
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// A stored parameter set, read only.
CustomPage {
    id: screen

    property alias model: parameterList.parameterListModel

    objectName: "screenHistoryViewParameter"
    title: qsTrId("screen_title_saved_parameter")

    ParameterListView {
        id: parameterList
        objectName: "historyParameterList"
        anchors.fill: parent
    }
}

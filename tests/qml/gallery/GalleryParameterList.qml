import QtQuick
import Kivo.Style
import Kivo.Models
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "gallery_find.js" as GalleryFind

// Gallery: the parameter list over the real list model with its service parameters: section
// headers, an edited value ("old -> new"), a read-only row's disabled Edit, a long name over
// its value on two lines, and the editor open below the list.
CustomPage {
    id: page

    width: 500
    height: 800

    function prepareScreenshot() {
        parameters.isEditable = true
        parameters.startEdit(9)
    }
    function screenshotReady() {
        return parameters.isEditing
    }
    // The scroll bar's length follows the list's estimate of its whole height, which depends on
    // how many rows the list happened to make ahead while the machine was idle, and it is wider
    // for a while after the list moved. Its strip is left out at its widest.
    readonly property var excludedFromScreenshot: [scrollBarStrip]
    Component {
        id: strip
        Item {
            anchors { top: parent.top; bottom: parent.bottom; right: parent.right }
            width: 6
        }
    }
    // Made once the list is complete; a binding would make a new strip whenever its search ran again.
    property Item scrollBarStrip: null
    Component.onCompleted: scrollBarStrip = strip.createObject(GalleryFind.named(parameters, "parameterListView"))

    ParameterListModel {
        id: model
        Component.onCompleted: {
            initDevParams()
            const values = ["0x0012B4FC", "0x0103", "0x0002", "0x0000000012345678", "0x00010203",
                            "2000", "3", "5", "50", "100", "31", "28"]
            for (let r = 0; r < rowCount(); ++r) {
                const value = r < values.length ? values[r] : String(10 * r)
                setData(index(r, 0), value, ParameterListModel.OldValue)
                setData(index(r, 0), value, ParameterListModel.NewValue)
            }
            setData(index(9, 0), "120", ParameterListModel.NewValue)
        }
    }

    ParameterListView {
        id: parameters
        anchors.fill: parent
        parameterListModel: model
    }
}

import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"

// Gallery: tool bars of several widths and limits, the last one with its popup open.
CustomPage {
    id: page

    width: 500
    height: 800

    function prepareScreenshot() {
        findMore(limited).clicked()
    }
    // The popup has faded in.
    function screenshotReady() {
        const more = findMore(limited)
        for (let i = 0; i < more.data.length; ++i)
            if (more.data[i].objectName === "toolBarPopup")
                return more.data[i].opened
        return false
    }
    function findMore(bar) {
        for (let i = 0; i < bar.contentItem.children.length; ++i)
            if (bar.contentItem.children[i].objectName === "toolBarMoreButton")
                return bar.contentItem.children[i]
        return null
    }

    Column {
        anchors.fill: parent
        anchors.margins: 6
        spacing: 12

        CustomToolBar {
            buttonModel: ObjectModel {
                HelpButton {}
            }
        }
        CustomToolBar {
            buttonModel: ObjectModel {
                CustomToolButton { text: "Edit"; icon.source: "qrc:/img/edit.svg" }
                CustomToolButton { text: "Filter"; icon.source: "qrc:/img/filter.svg" }
                HelpButton {}
            }
        }
        CustomToolBar {
            width: 200
            buttonModel: ObjectModel {
                CustomToolButton { text: "A"; icon.source: "qrc:/img/range_a.svg" }
                CustomToolButton { text: "B"; icon.source: "qrc:/img/range_b.svg" }
                CustomToolButton { text: "C"; icon.source: "qrc:/img/range_c.svg" }
                CustomToolButton { text: "D"; icon.source: "qrc:/img/range_d.svg" }
                HelpButton {}
            }
        }
        CustomToolBar {
            width: 480
            backgroundColor: "transparent"
            buttonModel: ObjectModel {
                CustomToolButton { text: "Play"; icon.source: "qrc:/img/play.svg" }
                CustomToolButton { text: "Repeat"; icon.source: "qrc:/img/arrow_repeat.svg"; checkable: true; checked: true }
            }
        }
        CustomToolBar {
            id: limited
            maxButtons: 2
            buttonModel: ObjectModel {
                CustomToolButton { text: "Edit"; icon.source: "qrc:/img/edit.svg" }
                CustomToolButton { text: "Rename"; icon.source: "qrc:/img/rename.svg" }
                CustomToolButton { text: "Delete"; icon.source: "qrc:/img/delete.svg" }
                HelpButton {}
            }
        }
    }
}

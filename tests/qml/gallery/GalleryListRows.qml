import QtQuick
import QtQuick.Controls
import QtQml.Models
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: the row family: plain and selectable rows, form rows closed and with the editor
// open, menu entries open and locked, task entries selected and not.
CustomPage {
    id: page

    width: 500
    height: 800

    function prepareScreenshot() {
        openForm.openEditor()
    }
    function screenshotReady() {
        return openForm.height === openForm.implicitHeight && openForm.implicitHeight > AppStyle.defaultListItemHeight + AppStyle.standardMargin * 2
    }

    Column {
        anchors.fill: parent
        anchors.margins: 6
        spacing: AppStyle.standardMargin

        ListItem {
            width: parent.width
            TextPrimary { text: "Plain row"; verticalAlignment: Text.AlignVCenter }
        }
        ListItem {
            width: parent.width
            selectable: true
            multiSelectable: true
            selected: true
            TextPrimary { text: "Selected, several allowed"; verticalAlignment: Text.AlignVCenter }
        }
        ListItem {
            width: parent.width
            selectable: true
            TextPrimary { text: "Not selected, one of many"; verticalAlignment: Text.AlignVCenter }
        }
        KeyValueAction {
            width: parent.width
            key: "Safety tag"
            value: "<b>#4711</b>"
            toolText: "Edit"
            toolIcon: "qrc:/img/edit.svg"
            toolEnabled: false
        }
        KeyValueAction {
            id: openForm
            width: parent.width
            key: "Device name"
            value: "Boiler 1"
            toolText: "Edit"
            toolIcon: "qrc:/img/edit.svg"
            editor: CustomTextField { text: "Boiler 2" }
        }
        LockableListItem {
            width: parent.width
            isVisible: function() { return true }
            isEnabled: function() { return true }
            icon: "user"
            title: "User accounts"
            disabledMessage: "Locked"
            action: function() {}
            lockedAction: function() {}
        }
        LockableListItem {
            width: parent.width
            isVisible: function() { return true }
            isEnabled: function() { return false }
            icon: "lock"
            title: "Security settings"
            disabledMessage: "Log in as security admin"
            action: function() {}
            lockedAction: function() {}
        }
        CheckListItem {
            width: parent.width
            text: "Set the thresholds"
            Component.onCompleted: select()
        }
        CheckListItem {
            width: parent.width
            text: "Check the outputs"
        }
    }
}

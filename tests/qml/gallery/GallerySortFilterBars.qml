import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Gallery: the four sort and filter bars with chips (the name field paused beside them), the
// saved-device bar also without its filter button and with a typed name, and the audit-log
// bar's filter and sort popups open.
CustomPage {
    id: page

    width: 500
    height: 800

    function check(bar, role) {
        for (let i = 0; i < bar.filterItem.children.length; ++i)
            if (bar.filterItem.children[i].objectName === "filterChoice_" + role)
                bar.filterItem.children[i].checked = true
    }
    function sortBy(bar, index) {
        for (let i = 0; i < bar.sortItem.children.length; ++i)
            if (bar.sortItem.children[i].objectName === "sortChoice_" + index)
                bar.sortItem.children[i].checked = true
        bar.sortItem.choose(index)
    }
    function popup(bar, name) {
        for (let i = 0; i < bar.data.length; ++i)
            if (bar.data[i].objectName === name)
                return bar.data[i]
        return null
    }

    function prepareScreenshot() {
        check(savedDevices, 263)
        check(accounts, 258)
        check(accounts, 262)
        check(parameters, 262)
        check(auditLog, 261)
        check(auditLog, 260)
        sortBy(accounts, 1)
        sortBy(auditLog, 2)
        popup(auditLog, "filterPopup").open()
        popup(auditLog, "sortPopup").open()
    }
    function screenshotReady() {
        return popup(auditLog, "filterPopup").opened && popup(auditLog, "sortPopup").opened
    }

    Column {
        anchors.fill: parent
        anchors.margins: 6
        spacing: 12

        SavedDeviceSortFilterBar {
            width: parent.width
            showFilterButton: false
            filterPattern: "Boiler"
        }
        SavedDeviceSortFilterBar {
            id: savedDevices
            width: parent.width
        }
        AccountListSortFilterBar {
            id: accounts
            width: parent.width
        }
        ParameterListSortFilterBar {
            id: parameters
            width: parent.width
        }
        AuditLogSortFilterBar {
            id: auditLog
            width: parent.width
        }
    }
}

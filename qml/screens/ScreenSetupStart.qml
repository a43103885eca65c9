import QtQuick
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// The Setup tab: the ways to set up the device and to manage its users, one tile each. A tile
// the user's roles do not open asks for a login and repeats its action after it; the page
// only emits signals, the hub does the work.
CustomPage {
    id: page

    objectName: "screenSetupStart"
    title: qsTrId("screen_title_setup_start")

    property bool hasAutoLearn: false
    property bool canDoSetup: false
    property bool canDoManagement: false
    property bool enableManagementFunctions: true
    property bool showUserProfile: true
    property bool showAccessManagement: true
    property bool showUserManagement: true
    property bool showDeveloperOptions: false

    // The user-management tile explains why it is locked: without an Admin login possible on
    // this connection, that the connection is the reason.
    property string adminMessageId: "label_restricted_access_admin"

    signal openLogin(var postLoginOperation)
    signal autoSetup()
    signal expertSetup()
    signal deviceSettings()
    signal userManagement()
    signal copySettings()

    onEnableManagementFunctionsChanged: adminMessageId = enableManagementFunctions ? "label_restricted_access_admin"
                                                                                    : "label_connect_usb_for_admin"

    // The rules read the page's inputs, so every tile follows them live.
    readonly property var tiles: [
        { name: "setupAutomaticTile", icon: "setup_automatic", titleId: "button_setup_automatic",
          isVisible: function() { return page.hasAutoLearn },
          isEnabled: function() { return page.canDoSetup },
          messageId: function() { return "label_restricted_access_technician_safety_expert" },
          action: function() { page.autoSetup() },
          lockedAction: function() { page.openLogin(function() { page.autoSetup() }) } },
        { name: "setupExpertTile", icon: "setup_manual", titleId: "button_setup_expert",
          isVisible: function() { return true },
          isEnabled: function() { return page.canDoSetup },
          messageId: function() { return "label_restricted_access_technician_safety_expert" },
          action: function() { page.expertSetup() },
          lockedAction: function() { page.openLogin(function() { page.expertSetup() }) } },
        { name: "setupDeviceSettingsTile", icon: "settings_device", titleId: "button_device_settings",
          isVisible: function() { return true },
          isEnabled: function() { return page.canDoSetup },
          messageId: function() { return "label_restricted_access_technician_safety_expert" },
          action: function() { page.deviceSettings() },
          lockedAction: function() { page.openLogin(function() { page.deviceSettings() }) } },
        { name: "setupUserManagementTile", icon: "user_management", titleId: "button_user_management",
          isVisible: function() { return page.showUserManagement },
          isEnabled: function() { return page.canDoManagement && page.enableManagementFunctions },
          messageId: function() { return page.adminMessageId },
          action: function() { page.userManagement() },
          // The hub's user management asks for the Admin login itself.
          lockedAction: function() {
              if (page.enableManagementFunctions)
                  page.userManagement()
          } },
        { name: "setupImportExportTile", icon: "setup_import_export", titleId: "button_setup_import_export",
          isVisible: function() { return true },
          isEnabled: function() { return true },
          messageId: function() { return "" },
          action: function() { page.copySettings() },
          lockedAction: function() {} }
    ]

    CustomScrollView {
        id: scrollView
        objectName: "setupStartScrollView"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        // The page takes the size of the tab it fills; a size from its content would feed back.
        implicitWidth: 0
        implicitHeight: 0
        contentWidth: availableWidth
        contentHeight: tileColumn.height

        Column {
            id: tileColumn
            // The page's ids go first when it is destroyed.
            width: scrollView ? scrollView.availableWidth : 0
            spacing: AppStyle.standardMargin

            Repeater {
                model: page.tiles

                LockableListItem {
                    required property var modelData

                    objectName: modelData.name
                    width: tileColumn ? tileColumn.width : 0
                    isVisible: modelData.isVisible
                    isEnabled: modelData.isEnabled
                    icon: modelData.icon
                    title: qsTrId(modelData.titleId)
                    disabledMessage: modelData.messageId() === "" ? "" : qsTrId(modelData.messageId())
                    action: modelData.action
                    lockedAction: modelData.lockedAction
                }
            }
        }
    }
}

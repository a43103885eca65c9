import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"
import "qrc:/complex_controls"
import "qrc:/models"
import "qrc:/scripts/translation.js" as Translation

// The device's security settings: login attempts and their time frame, password length,
// Bluetooth access, the device's buttons, the session time-out and the roles of access without
// login per interface. The page holds the edited values; the stage fills them from its handler
// (takeSettings) and hands them to the handler on save(). The Bluetooth pairing expiry and the
// audit-log warning levels are shown as the device holds them: saving writes those back
// unchanged, so the page offers no editor for them.
CustomPage {
    id: page

    objectName: "screenUserSecuritySettings"
    title: qsTrId("title_security_settings")

    property int authRetryCount: 0
    property double authRetryTimeFrame: 0
    property int minimumPasswordLength: 0
    property bool bleEnabled: false
    property bool lockControlElements: false
    property double sessionInactivityTimeout: 0
    property bool anonBleEnabled: false
    property int anonBleRoles: 0
    property bool anonBlePairedEnabled: false
    property int anonBlePairedRoles: 0
    property bool anonModbusEnabled: false
    property int anonModbusRoles: 0
    property bool anonUsbEnabled: false
    property int anonUsbRoles: 0

    // The device's values, shown only.
    property double pairingExpiry: 0
    property int auditWarningLevelUncritical: 0
    property int auditWarningLevelRelevant: 0
    property int auditWarningLevelCritical: 0

    readonly property alias roleModel: roleModel

    signal save()
    signal cancel()

    // Takes the values the handler read from the device.
    function takeSettings(handler) {
        bleEnabled = handler.bleEnabled()
        lockControlElements = handler.contolElementsLocked()
        authRetryTimeFrame = handler.authRetryTimeFrame()
        authRetryCount = handler.authRetryCount()
        minimumPasswordLength = handler.minPasswordLength()
        sessionInactivityTimeout = handler.sessionInactivityTimeout()
        anonBleEnabled = handler.anonymousAccountIsEnabled(6)
        anonBleRoles = handler.anonymousAccountRoles(6)
        anonBlePairedEnabled = handler.anonymousAccountIsEnabled(7)
        anonBlePairedRoles = handler.anonymousAccountRoles(7)
        anonModbusEnabled = handler.anonymousAccountIsEnabled(4)
        anonModbusRoles = handler.anonymousAccountRoles(4)
        anonUsbEnabled = handler.anonymousAccountIsEnabled(5)
        anonUsbRoles = handler.anonymousAccountRoles(5)
        pairingExpiry = handler.pairingExpiry()
        auditWarningLevelUncritical = handler.auditWarningLevelUncritical()
        auditWarningLevelRelevant = handler.auditWarningLevelRelevant()
        auditWarningLevelCritical = handler.auditWarningLevelCritical()
    }

    function roleLines(roles, mask) {
        return roleModel.roleNames(roles & mask).join("<br>")
    }

    function onOffIcon(on) {
        return on ? "qrc:/img/toggle_button_on.svg" : "qrc:/img/toggle_button_off.svg"
    }

    function enabledText(on) {
        return on ? qsTrId("label_enabled") : qsTrId("label_disabled")
    }

    UserRoleModel { id: roleModel }

    footer: Row {
        objectName: "securitySettingsFooter"
        width: page.width

        CustomButton {
            objectName: "securitySettingsCancelButton"
            width: parent.width / 2
            implicitHeight: AppStyle.standardButtonHeight
            icon.source: "qrc:/img/close.svg"
            text: qsTrId("button_cancel")
            onClicked: page.cancel()
        }
        CustomButton {
            objectName: "securitySettingsSaveButton"
            width: parent.width / 2
            implicitHeight: AppStyle.standardButtonHeight
            icon.source: "qrc:/img/save.svg"
            text: qsTrId("button_save_changes")
            onClicked: page.save()
        }
    }

    CustomScrollView {
        id: scrollView
        objectName: "securitySettingsScrollView"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        contentWidth: availableWidth

        Column {
            id: sections
            objectName: "securitySettingsColumn"
            width: scrollView.availableWidth
            spacing: AppStyle.standardMargin / 2

            // ---- login ----

            SectionSeparator {
                id: loginSection
                objectName: "sectionLogin"
                width: parent.width
                text: qsTrId("label_sec_options_login")
                checked: true
            }

            Column {
                objectName: "sectionLoginContent"
                width: parent.width
                spacing: sections.spacing
                visible: loginSection.checked

                KeyValueAction {
                    id: retryCountRow
                    objectName: "authRetryCountRow"
                    width: parent.width
                    key: qsTrId("label_auth_retry_count")
                    value: Translation.countToString(page.authRetryCount)
                    toolIcon: "qrc:/img/edit.svg"
                    editor: Column {
                        id: retryCountEditor
                        objectName: "authRetryCountEditor"

                        // The number of the radio button checked, 0 while none is.
                        property int count: 0

                        function load(count) {
                            retryCountEditor.count = count >= 1 && count <= 3 ? count : 0
                        }

                        Repeater {
                            model: [1, 2, 3]

                            CustomRadioButton {
                                required property int modelData
                                objectName: "authRetryCountChoice" + modelData
                                anchors.right: parent ? parent.right : undefined
                                text: Translation.countToString(modelData)
                                checked: retryCountEditor.count === modelData
                                onToggled: {
                                    if (checked)
                                        retryCountEditor.count = modelData
                                }
                            }
                        }
                    }
                    onTriggered: {
                        retryCountEditor.load(page.authRetryCount)
                        openEditor()
                    }
                    // Without a choice the page keeps its count.
                    onEditorAccepted: {
                        if (retryCountEditor.count !== 0)
                            page.authRetryCount = retryCountEditor.count
                        closeEditor()
                    }
                    onEditorCanceled: closeEditor()
                }

                KeyValueAction {
                    id: timeFrameRow
                    objectName: "authRetryTimeFrameRow"
                    width: parent.width
                    key: qsTrId("label_auth_retry_time_frame")
                    value: Translation.timeToString(page.authRetryTimeFrame)
                    toolIcon: "qrc:/img/edit.svg"
                    editor: Row {
                        id: timeFrameEditor
                        objectName: "authRetryTimeFrameEditor"

                        readonly property int seconds: frameDays.value * 86400 + frameHours.value * 3600
                                                        + frameMinutes.value * 60

                        // Days first: the limits of hours and minutes follow the tumblers before them.
                        function load(value) {
                            frameDays.show(Math.floor(value / 86400))
                            frameHours.show(Math.floor((value % 86400) / 3600))
                            frameMinutes.show(Math.floor((value % 3600) / 60))
                        }

                        LimitedTumbler {
                            id: frameDays
                            objectName: "timeFrameDays"
                            width: timeFrameEditor.width / 3
                            height: AppStyle.standardButtonHeight * 3
                            visibleItemCount: 3
                            limits: [0, 7]
                            suffix: " " + qsTrId("label_days")
                        }
                        LimitedTumbler {
                            id: frameHours
                            objectName: "timeFrameHours"
                            width: timeFrameEditor.width / 3
                            height: AppStyle.standardButtonHeight * 3
                            visibleItemCount: 3
                            limits: frameDays.value === 7 ? [0, 0] : [0, 23]
                            suffix: " " + qsTrId("label_hours")
                        }
                        LimitedTumbler {
                            id: frameMinutes
                            objectName: "timeFrameMinutes"
                            width: timeFrameEditor.width / 3
                            height: AppStyle.standardButtonHeight * 3
                            visibleItemCount: 3
                            limits: frameDays.value === 7 ? [0, 0]
                                                          : (frameDays.value === 0 && frameHours.value === 0 ? [10, 59] : [0, 59])
                            suffix: " " + qsTrId("label_minutes")
                        }
                    }
                    onTriggered: {
                        timeFrameEditor.load(page.authRetryTimeFrame)
                        openEditor()
                    }
                    onEditorAccepted: {
                        page.authRetryTimeFrame = timeFrameEditor.seconds
                        closeEditor()
                    }
                    onEditorCanceled: closeEditor()
                }

                KeyValueAction {
                    id: passwordLengthRow
                    objectName: "minimumPasswordLengthRow"
                    width: parent.width
                    key: qsTrId("label_minimum_password_length")
                    value: page.minimumPasswordLength + " " + qsTrId("label_characters")
                    toolIcon: "qrc:/img/edit.svg"
                    editor: Item {
                        objectName: "minimumPasswordLengthEditor"
                        implicitHeight: passwordLengthEditor.implicitHeight

                        CustomSpinBox {
                            id: passwordLengthEditor
                            objectName: "minimumPasswordLengthSpinBox"
                            anchors.right: parent.right
                            width: 240
                            from: 4
                            to: 15
                            suffix: " " + qsTrId("label_characters")
                        }
                    }
                    onTriggered: {
                        passwordLengthEditor.value = page.minimumPasswordLength
                        openEditor()
                    }
                    onEditorAccepted: {
                        page.minimumPasswordLength = passwordLengthEditor.value
                        closeEditor()
                    }
                    onEditorCanceled: closeEditor()
                }
            }

            // ---- device access ----

            SectionSeparator {
                id: accessSection
                objectName: "sectionDeviceAccess"
                width: parent.width
                text: qsTrId("label_sec_options_device_access")
                checked: false
            }

            Column {
                objectName: "sectionDeviceAccessContent"
                width: parent.width
                spacing: sections.spacing
                visible: accessSection.checked

                KeyValueAction {
                    objectName: "bleAccessRow"
                    width: parent.width
                    key: qsTrId("label_access_via_ble")
                    value: page.enabledText(page.bleEnabled)
                    toolIcon: page.onOffIcon(page.bleEnabled)
                    onTriggered: page.bleEnabled = !page.bleEnabled
                }

                KeyValueAction {
                    objectName: "lockControlElementsRow"
                    width: parent.width
                    key: qsTrId("label_lock_control_elements")
                    value: page.enabledText(!page.lockControlElements)
                    toolIcon: page.onOffIcon(!page.lockControlElements)
                    onTriggered: page.lockControlElements = !page.lockControlElements
                }

                KeyValueAction {
                    id: timeoutRow
                    objectName: "sessionInactivityTimeoutRow"
                    width: parent.width
                    key: qsTrId("label_session_inactivity_timeout")
                    value: Translation.timeToString(page.sessionInactivityTimeout)
                    toolIcon: "qrc:/img/edit.svg"
                    editor: Row {
                        id: timeoutEditor
                        objectName: "sessionInactivityTimeoutEditor"

                        readonly property int seconds: timeoutMinutes.value * 60 + timeoutSeconds.value

                        function load(value) {
                            timeoutMinutes.show(Math.floor(value / 60))
                            timeoutSeconds.show(Math.floor(value % 60))
                        }

                        LimitedTumbler {
                            id: timeoutMinutes
                            objectName: "timeoutMinutes"
                            width: timeoutEditor.width / 2
                            height: AppStyle.standardButtonHeight * 3
                            visibleItemCount: 3
                            limits: [0, 10]
                            suffix: " " + qsTrId("label_minutes")
                        }
                        LimitedTumbler {
                            id: timeoutSeconds
                            objectName: "timeoutSeconds"
                            width: timeoutEditor.width / 2
                            height: AppStyle.standardButtonHeight * 3
                            visibleItemCount: 3
                            limits: timeoutMinutes.value === 0 ? [30, 59] : (timeoutMinutes.value === 10 ? [0, 0] : [0, 59])
                            suffix: " " + qsTrId("label_seconds")
                        }
                    }
                    onTriggered: {
                        timeoutEditor.load(page.sessionInactivityTimeout)
                        openEditor()
                    }
                    onEditorAccepted: {
                        page.sessionInactivityTimeout = timeoutEditor.seconds
                        closeEditor()
                    }
                    onEditorCanceled: closeEditor()
                }

                KeyValueAction {
                    objectName: "pairingExpiryRow"
                    width: parent.width
                    key: qsTrId("label_pairing_expiry_time")
                    value: Translation.timeToString(page.pairingExpiry)
                    toolbarEnabled: false
                    clickEnabled: false
                }
            }

            // ---- access without login ----

            SectionSeparator {
                id: anonymousSection
                objectName: "sectionAccessWithoutLogin"
                width: parent.width
                text: qsTrId("label_sec_options_access_without_login")
                checked: false
            }

            Column {
                objectName: "sectionAccessWithoutLoginContent"
                width: parent.width
                spacing: sections.spacing
                visible: anonymousSection.checked

                Repeater {
                    objectName: "anonymousAccessRows"
                    // name: the page's properties anon<name>Enabled and anon<name>Roles.
                    model: [
                        { name: "Ble", allow: QT_TRID_NOOP("label_allow_anon_access_ble"),
                          roles: QT_TRID_NOOP("label_anon_access_roles_ble"), mask: roleModel.accessMaskAnonymousBLE },
                        { name: "BlePaired", allow: QT_TRID_NOOP("label_allow_anon_access_ble_paired"),
                          roles: QT_TRID_NOOP("label_anon_access_roles_ble_paired"), mask: roleModel.accessMaskAnonymous },
                        { name: "Modbus", allow: QT_TRID_NOOP("label_allow_anon_access_modbus"),
                          roles: QT_TRID_NOOP("label_anon_access_roles_modbus"), mask: roleModel.accessMaskAnonymous },
                        { name: "Usb", allow: QT_TRID_NOOP("label_allow_anon_access_usb"),
                          roles: QT_TRID_NOOP("label_anon_access_roles_usb"), mask: roleModel.accessMaskAnonymous },
                    ]

                    Column {
                        id: anonymousAccess

                        required property var modelData
                        readonly property string enabledProperty: "anon" + modelData.name + "Enabled"
                        readonly property string rolesProperty: "anon" + modelData.name + "Roles"

                        width: parent ? parent.width : 0
                        spacing: sections.spacing

                        ListItem {
                            objectName: "anonAccessAllowRow" + anonymousAccess.modelData.name
                            width: parent.width
                            clickEnabled: false

                            CustomCheckBox {
                                objectName: "anonAccessAllow" + anonymousAccess.modelData.name
                                text: qsTrId(anonymousAccess.modelData.allow)
                                checked: page[anonymousAccess.enabledProperty]
                                onToggled: page[anonymousAccess.enabledProperty] = checked
                            }
                        }

                        KeyValueAction {
                            objectName: "anonAccessRoles" + anonymousAccess.modelData.name
                            width: parent.width
                            enabled: page[anonymousAccess.enabledProperty]
                            key: qsTrId(anonymousAccess.modelData.roles)
                            value: page.roleLines(page[anonymousAccess.rolesProperty], anonymousAccess.modelData.mask)
                            toolIcon: "qrc:/img/edit.svg"
                            editor: Item {
                                implicitHeight: anonymousRoleEditor.implicitHeight

                                RoleEditor {
                                    id: anonymousRoleEditor
                                    objectName: "anonAccessRoleEditor" + anonymousAccess.modelData.name
                                    anchors.right: parent.right
                                    model: roleModel
                                    accessControlMask: anonymousAccess.modelData.mask
                                    showInterfaceControl: false
                                }
                            }
                            onTriggered: {
                                anonymousRoleEditor.roles = page[anonymousAccess.rolesProperty]
                                openEditor()
                            }
                            // The editor changes only the bits it shows; the others stay.
                            onEditorAccepted: {
                                page[anonymousAccess.rolesProperty] = anonymousRoleEditor.roles
                                closeEditor()
                            }
                            onEditorCanceled: closeEditor()
                        }
                    }
                }
            }

            // ---- audit log ----

            SectionSeparator {
                id: auditSection
                objectName: "sectionAuditLog"
                width: parent.width
                text: qsTrId("label_sec_options_audit_log")
                checked: false
            }

            Column {
                objectName: "sectionAuditLogContent"
                width: parent.width
                spacing: sections.spacing
                visible: auditSection.checked

                Repeater {
                    model: [
                        { name: "Uncritical", key: QT_TRID_NOOP("label_auditlog_warning_level_uncritical") },
                        { name: "Relevant", key: QT_TRID_NOOP("label_auditlog_warning_level_relevant") },
                        { name: "Critical", key: QT_TRID_NOOP("label_auditlog_warning_level_critcal") },
                    ]

                    KeyValueAction {
                        required property var modelData
                        objectName: "auditWarningLevel" + modelData.name + "Row"
                        width: parent ? parent.width : 0
                        key: qsTrId(modelData.key)
                        value: page["auditWarningLevel" + modelData.name] + " %"
                        toolbarEnabled: false
                        clickEnabled: false
                    }
                }
            }
        }
    }
}

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="title_security_settings">
        <source>Security settings</source>
        <translation>Security settings</translation>
    </message>
    <message id="button_save_changes">
        <source>Save changes</source>
        <translation>Save changes</translation>
    </message>
    <message id="label_sec_options_login">
        <source>Show options for login</source>
        <translation>Show options for login</translation>
    </message>
    <message id="label_auth_retry_count">
        <source>Number of login attempts:</source>
        <translation>Number of login attempts:</translation>
    </message>
    <message id="label_auth_retry_time_frame">
        <source>Time frame for authentication attempts:</source>
        <translation>Time frame for authentication attempts:</translation>
    </message>
    <message id="label_days">
        <source>days</source>
        <translation>days</translation>
    </message>
    <message id="label_hours">
        <source>hours</source>
        <translation>hours</translation>
    </message>
    <message id="label_minutes">
        <source>minutes</source>
        <translation>minutes</translation>
    </message>
    <message id="label_seconds">
        <source>Seconds</source>
        <translation>Seconds</translation>
    </message>
    <message id="label_minimum_password_length">
        <source>Minimum password length:</source>
        <translation>Minimum password length:</translation>
    </message>
    <message id="label_characters">
        <source>characters</source>
        <translation>characters</translation>
    </message>
    <message id="label_sec_options_device_access">
        <source>Show options for device access</source>
        <translation>Show options for device access</translation>
    </message>
    <message id="label_access_via_ble">
        <source>Access via Bluetooth is:</source>
        <translation>Access via Bluetooth is:</translation>
    </message>
    <message id="label_lock_control_elements">
        <source>Buttons of the device are:</source>
        <translation>Buttons of the device are:</translation>
    </message>
    <message id="label_session_inactivity_timeout">
        <source>Authenticated sessions time out after:</source>
        <translation>Authenticated sessions time out after:</translation>
    </message>
    <message id="label_pairing_expiry_time">
        <source>Bluetooth pairing expires after:</source>
        <translation>Bluetooth pairing expires after:</translation>
    </message>
    <message id="label_sec_options_access_without_login">
        <source>Show options for access without login</source>
        <translation>Show options for access without login</translation>
    </message>
    <message id="label_allow_anon_access_ble">
        <source>Allow access without login via Bluetooth</source>
        <translation>Allow access without login via Bluetooth</translation>
    </message>
    <message id="label_anon_access_roles_ble">
        <source>Unauthenticated access roles (Bluetooth):</source>
        <translation>Unauthenticated access roles (Bluetooth):</translation>
    </message>
    <message id="label_allow_anon_access_ble_paired">
        <source>Allow access without login via paired Bluetooth</source>
        <translation>Allow access without login via paired Bluetooth</translation>
    </message>
    <message id="label_anon_access_roles_ble_paired">
        <source>Unauthenticated access roles (paired Bluetooth):</source>
        <translation>Unauthenticated access roles (paired Bluetooth):</translation>
    </message>
    <message id="label_allow_anon_access_modbus">
        <source>Allow access without login via Modbus</source>
        <translation>Allow access without login via Modbus</translation>
    </message>
    <message id="label_anon_access_roles_modbus">
        <source>Unauthenticated access roles (Modbus):</source>
        <translation>Unauthenticated access roles (Modbus):</translation>
    </message>
    <message id="label_allow_anon_access_usb">
        <source>Allow access without login via USB</source>
        <translation>Allow access without login via USB</translation>
    </message>
    <message id="label_anon_access_roles_usb">
        <source>Unauthenticated access roles (USB):</source>
        <translation>Unauthenticated access roles (USB):</translation>
    </message>
    <message id="label_sec_options_audit_log">
        <source>Show options for audit log</source>
        <translation>Show options for audit log</translation>
    </message>
    <message id="label_auditlog_warning_level_uncritical">
        <source>Warning level for uncritical messages:</source>
        <translation>Warning level for uncritical messages:</translation>
    </message>
    <message id="label_auditlog_warning_level_relevant">
        <source>Warning level for relevant messages:</source>
        <translation>Warning level for relevant messages:</translation>
    </message>
    <message id="label_auditlog_warning_level_critcal">
        <source>Warning level for critcal messages:</source>
        <translation>Warning level for critcal messages:</translation>
    </message>
</context>
</TS>

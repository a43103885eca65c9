<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="title_security_settings">
        <source>Security settings</source>
        <translation>Sicherheitseinstellungen</translation>
    </message>
    <message id="button_save_changes">
        <source>Save changes</source>
        <translation>Änderungen speichern</translation>
    </message>
    <message id="label_sec_options_login">
        <source>Show options for login</source>
        <translation>Optionen für die Anmeldung anzeigen</translation>
    </message>
    <message id="label_auth_retry_count">
        <source>Number of login attempts:</source>
        <translation>Anzahl der Anmeldeversuche:</translation>
    </message>
    <message id="label_auth_retry_time_frame">
        <source>Time frame for authentication attempts:</source>
        <translation>Zeitraum für Anmeldeversuche:</translation>
    </message>
    <message id="label_days">
        <source>days</source>
        <translation>Tage</translation>
    </message>
    <message id="label_hours">
        <source>hours</source>
        <translation>Stunden</translation>
    </message>
    <message id="label_minutes">
        <source>minutes</source>
        <translation>Minuten</translation>
    </message>
    <message id="label_seconds">
        <source>Seconds</source>
        <translation>Sekunden</translation>
    </message>
    <message id="label_minimum_password_length">
        <source>Minimum password length:</source>
        <translation>Minimale Passwortlänge:</translation>
    </message>
    <message id="label_characters">
        <source>characters</source>
        <translation>Zeichen</translation>
    </message>
    <message id="label_sec_options_device_access">
        <source>Show options for device access</source>
        <translation>Optionen für den Gerätezugang anzeigen</translation>
    </message>
    <message id="label_access_via_ble">
        <source>Access via Bluetooth is:</source>
        <translation>Zugang über Bluetooth ist:</translation>
    </message>
    <message id="label_lock_control_elements">
        <source>Buttons of the device are:</source>
        <translation>Tasten des Geräts sind:</translation>
    </message>
    <message id="label_session_inactivity_timeout">
        <source>Authenticated sessions time out after:</source>
        <translation>Angemeldete Sitzungen enden nach:</translation>
    </message>
    <message id="label_pairing_expiry_time">
        <source>Bluetooth pairing expires after:</source>
        <translation>Bluetooth-Kopplung läuft ab nach:</translation>
    </message>
    <message id="label_sec_options_access_without_login">
        <source>Show options for access without login</source>
        <translation>Optionen für den Zugang ohne Anmeldung anzeigen</translation>
    </message>
    <message id="label_allow_anon_access_ble">
        <source>Allow access without login via Bluetooth</source>
        <translation>Zugang ohne Anmeldung über Bluetooth erlauben</translation>
    </message>
    <message id="label_anon_access_roles_ble">
        <source>Unauthenticated access roles (Bluetooth):</source>
        <translation>Rollen ohne Anmeldung (Bluetooth):</translation>
    </message>
    <message id="label_allow_anon_access_ble_paired">
        <source>Allow access without login via paired Bluetooth</source>
        <translation>Zugang ohne Anmeldung über gekoppeltes Bluetooth erlauben</translation>
    </message>
    <message id="label_anon_access_roles_ble_paired">
        <source>Unauthenticated access roles (paired Bluetooth):</source>
        <translation>Rollen ohne Anmeldung (gekoppeltes Bluetooth):</translation>
    </message>
    <message id="label_allow_anon_access_modbus">
        <source>Allow access without login via Modbus</source>
        <translation>Zugang ohne Anmeldung über Modbus erlauben</translation>
    </message>
    <message id="label_anon_access_roles_modbus">
        <source>Unauthenticated access roles (Modbus):</source>
        <translation>Rollen ohne Anmeldung (Modbus):</translation>
    </message>
    <message id="label_allow_anon_access_usb">
        <source>Allow access without login via USB</source>
        <translation>Zugang ohne Anmeldung über USB erlauben</translation>
    </message>
    <message id="label_anon_access_roles_usb">
        <source>Unauthenticated access roles (USB):</source>
        <translation>Rollen ohne Anmeldung (USB):</translation>
    </message>
    <message id="label_sec_options_audit_log">
        <source>Show options for audit log</source>
        <translation>Optionen für das Audit-Log anzeigen</translation>
    </message>
    <message id="label_auditlog_warning_level_uncritical">
        <source>Warning level for uncritical messages:</source>
        <translation>Warnschwelle für unkritische Meldungen:</translation>
    </message>
    <message id="label_auditlog_warning_level_relevant">
        <source>Warning level for relevant messages:</source>
        <translation>Warnschwelle für relevante Meldungen:</translation>
    </message>
    <message id="label_auditlog_warning_level_critcal">
        <source>Warning level for critcal messages:</source>
        <translation>Warnschwelle für kritische Meldungen:</translation>
    </message>
</context>
</TS>

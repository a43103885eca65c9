<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="event_no_event">
        <source>No event</source>
        <translation>Kein Ereignis</translation>
    </message>
    <message id="event_image_redundancy">
        <source>Image redundancy</source>
        <translation>Image-Redundanz</translation>
    </message>
    <message id="event_update_complete">
        <source>Update complete</source>
        <translation>Update abgeschlossen</translation>
    </message>
    <message id="event_update_rollback">
        <source>Update rolled back</source>
        <translation>Update zurückgenommen</translation>
    </message>
    <message id="event_update_redundancy">
        <source>Update redundancy</source>
        <translation>Update-Redundanz</translation>
    </message>
    <message id="event_update_check_inactive_image">
        <source>Inactive image checked</source>
        <translation>Inaktives Image geprüft</translation>
    </message>
    <message id="event_update_restore_active">
        <source>Active image restored</source>
        <translation>Aktives Image wiederhergestellt</translation>
    </message>
    <message id="event_update_only">
        <source>Update only</source>
        <translation>Nur Update</translation>
    </message>
    <message id="event_update_removed">
        <source>Update removed</source>
        <translation>Update entfernt</translation>
    </message>
    <message id="event_default_bootflags">
        <source>Boot flags set to default</source>
        <translation>Boot-Flags auf Standard gesetzt</translation>
    </message>
    <message id="event_default_initflags">
        <source>Init flags set to default</source>
        <translation>Init-Flags auf Standard gesetzt</translation>
    </message>
    <message id="event_restart">
        <source>Restart</source>
        <translation>Neustart</translation>
    </message>
    <message id="event_login_user">
        <source>User login</source>
        <translation>Anmeldung Benutzer</translation>
    </message>
    <message id="event_login_service">
        <source>Service login</source>
        <translation>Anmeldung Service</translation>
    </message>
    <message id="event_login_manufacturer">
        <source>Manufacturer login</source>
        <translation>Anmeldung Hersteller</translation>
    </message>
    <message id="event_login_recovery">
        <source>Recovery login</source>
        <translation>Anmeldung Wiederherstellung</translation>
    </message>
    <message id="event_login_dble_pairing">
        <source>Bluetooth pairing login</source>
        <translation>Anmeldung Bluetooth-Kopplung</translation>
    </message>
    <message id="event_invalid_request">
        <source>Invalid request</source>
        <translation>Ungültige Anfrage</translation>
    </message>
    <message id="event_invalid_auth">
        <source>Invalid authentication</source>
        <translation>Ungültige Authentifizierung</translation>
    </message>
    <message id="event_invalid_auth_lock">
        <source>Locked after invalid authentication</source>
        <translation>Gesperrt nach ungültiger Authentifizierung</translation>
    </message>
    <message id="event_insufficient_privileges">
        <source>Insufficient privileges</source>
        <translation>Unzureichende Rechte</translation>
    </message>
    <message id="event_param_change_safety">
        <source>Safety parameter changed</source>
        <translation>Sicherheitsparameter geändert</translation>
    </message>
    <message id="event_param_change_ffdt">
        <source>FFDT changed</source>
        <translation>FFDT geändert</translation>
    </message>
    <message id="event_param_change">
        <source>Parameter changed</source>
        <translation>Parameter geändert</translation>
    </message>
    <message id="event_param_change_security">
        <source>Security parameter changed</source>
        <translation>Sicherheitseinstellung geändert</translation>
    </message>
    <message id="event_token_add">
        <source>Token added</source>
        <translation>Token hinzugefügt</translation>
    </message>
    <message id="event_token_remove">
        <source>Token removed</source>
        <translation>Token entfernt</translation>
    </message>
    <message id="event_token_rename">
        <source>Token renamed</source>
        <translation>Token umbenannt</translation>
    </message>
    <message id="event_token_replace">
        <source>Token replaced</source>
        <translation>Token ersetzt</translation>
    </message>
    <message id="event_system_account_enable">
        <source>System account enabled</source>
        <translation>Systemkonto aktiviert</translation>
    </message>
    <message id="event_system_account_disable">
        <source>System account disabled</source>
        <translation>Systemkonto deaktiviert</translation>
    </message>
    <message id="event_system_account_unlock">
        <source>System account unlocked</source>
        <translation>Systemkonto entsperrt</translation>
    </message>
    <message id="event_system_account_2fa_set">
        <source>System account: two factors required</source>
        <translation>Systemkonto: zwei Faktoren verlangt</translation>
    </message>
    <message id="event_system_account_2fa_unset">
        <source>System account: two factors no longer required</source>
        <translation>Systemkonto: zwei Faktoren nicht mehr verlangt</translation>
    </message>
    <message id="event_system_account_change_roles">
        <source>System account roles changed</source>
        <translation>Rollen des Systemkontos geändert</translation>
    </message>
    <message id="event_system_account_change_tokens">
        <source>System account tokens changed</source>
        <translation>Token des Systemkontos geändert</translation>
    </message>
    <message id="event_user_create">
        <source>User account created</source>
        <translation>Benutzerkonto angelegt</translation>
    </message>
    <message id="event_user_delete">
        <source>User account deleted</source>
        <translation>Benutzerkonto gelöscht</translation>
    </message>
    <message id="event_user_rename">
        <source>User account renamed</source>
        <translation>Benutzerkonto umbenannt</translation>
    </message>
    <message id="event_user_enable">
        <source>User account enabled</source>
        <translation>Benutzerkonto aktiviert</translation>
    </message>
    <message id="event_user_disable">
        <source>User account disabled</source>
        <translation>Benutzerkonto deaktiviert</translation>
    </message>
    <message id="event_user_unlock">
        <source>User account unlocked</source>
        <translation>Benutzerkonto entsperrt</translation>
    </message>
    <message id="event_user_2fa_set">
        <source>User account: two factors required</source>
        <translation>Benutzerkonto: zwei Faktoren verlangt</translation>
    </message>
    <message id="event_user_2fa_unset">
        <source>User account: two factors no longer required</source>
        <translation>Benutzerkonto: zwei Faktoren nicht mehr verlangt</translation>
    </message>
    <message id="event_user_change_roles">
        <source>User account roles changed</source>
        <translation>Rollen des Benutzerkontos geändert</translation>
    </message>
    <message id="event_user_change_tokens">
        <source>User account tokens changed</source>
        <translation>Token des Benutzerkontos geändert</translation>
    </message>
    <message id="event_user_password_change">
        <source>Password changed</source>
        <translation>Passwort geändert</translation>
    </message>
    <message id="event_user_password_activate">
        <source>Password switched on</source>
        <translation>Passwort eingeschaltet</translation>
    </message>
    <message id="event_user_password_deactivate">
        <source>Password switched off</source>
        <translation>Passwort ausgeschaltet</translation>
    </message>
    <message id="event_data_loss">
        <source>Data loss</source>
        <translation>Datenverlust</translation>
    </message>
    <message id="event_backup_user_account">
        <source>User account backed up</source>
        <translation>Benutzerkonto gesichert</translation>
    </message>
    <message id="event_backup_system_account">
        <source>System account backed up</source>
        <translation>Systemkonto gesichert</translation>
    </message>
    <message id="event_backup_token">
        <source>Token backed up</source>
        <translation>Token gesichert</translation>
    </message>
    <message id="event_backup_sec_settings">
        <source>Security settings backed up</source>
        <translation>Sicherheitseinstellungen gesichert</translation>
    </message>
    <message id="event_restore_user_account">
        <source>User account restored</source>
        <translation>Benutzerkonto wiederhergestellt</translation>
    </message>
    <message id="event_restore_system_account">
        <source>System account restored</source>
        <translation>Systemkonto wiederhergestellt</translation>
    </message>
    <message id="event_restore_token">
        <source>Token restored</source>
        <translation>Token wiederhergestellt</translation>
    </message>
    <message id="event_restore_sec_settings">
        <source>Security settings restored</source>
        <translation>Sicherheitseinstellungen wiederhergestellt</translation>
    </message>
    <message id="event_auditlog_deleted_unread_event">
        <source>Unread audit-log event deleted</source>
        <translation>Ungelesenes Audit-Log-Ereignis gelöscht</translation>
    </message>
    <message id="event_auditlog_data_lost">
        <source>Audit-log data lost</source>
        <translation>Audit-Log-Daten verloren</translation>
    </message>
    <message id="event_auditlog_unknown_type">
        <source>Unknown event</source>
        <translation>Unbekanntes Ereignis</translation>
    </message>
    <message id="audit_message_who">
        <source>&lt;b&gt;&lt;u&gt;Who:&lt;/u&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;u&gt;Wer:&lt;/u&gt;&lt;/b&gt;</translation>
    </message>
    <message id="audit_message_what">
        <source>&lt;b&gt;&lt;u&gt;What:&lt;/u&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;u&gt;Was:&lt;/u&gt;&lt;/b&gt;</translation>
    </message>
    <message id="audit_message_where">
        <source>&lt;b&gt;&lt;u&gt;Where:&lt;/u&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;u&gt;Wo:&lt;/u&gt;&lt;/b&gt;</translation>
    </message>
    <message id="audit_message_name">
        <source>&lt;b&gt;&lt;u&gt;Name:&lt;/u&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;u&gt;Name:&lt;/u&gt;&lt;/b&gt;</translation>
    </message>
    <message id="audit_message_changes">
        <source>&lt;b&gt;&lt;u&gt;Change:&lt;/u&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;u&gt;Änderung:&lt;/u&gt;&lt;/b&gt;</translation>
    </message>
    <message id="audit_message_slot">
        <source>Slot #</source>
        <translation>Platz #</translation>
    </message>
    <message id="audit_message_controller">
        <source>Controller:</source>
        <translation>Controller:</translation>
    </message>
    <message id="audit_message_interface">
        <source>Interface:</source>
        <translation>Schnittstelle:</translation>
    </message>
    <message id="audit_message_parameter">
        <source>Parameter #</source>
        <translation>Parameter #</translation>
    </message>
    <message id="audit_message_user_account">
        <source>User account #</source>
        <translation>Benutzerkonto #</translation>
    </message>
    <message id="audit_message_system_account">
        <source>System account #</source>
        <translation>Systemkonto #</translation>
    </message>
    <message id="audit_message_local">
        <source>Local</source>
        <translation>Lokal</translation>
    </message>
    <message id="audit_message_none">
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message id="audit_message_com_controller">
        <source>Communication controller</source>
        <translation>Kommunikationscontroller</translation>
    </message>
    <message id="audit_message_safety_controller_1">
        <source>Safety controller 1</source>
        <translation>Sicherheitscontroller 1</translation>
    </message>
    <message id="audit_message_safety_controller_2">
        <source>Safety controller 2</source>
        <translation>Sicherheitscontroller 2</translation>
    </message>
    <message id="audit_message_modbus">
        <source>Modbus</source>
        <translation>Modbus</translation>
    </message>
    <message id="audit_message_usb">
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message id="audit_message_ble">
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message id="roles_none">
        <source>No roles</source>
        <translation>Keine Rollen</translation>
    </message>
    <message id="info_audit_log_incomplete">
        <source>The audit log is incomplete: a list of the device did not end and was cut.</source>
        <translation>Das Audit-Log ist unvollständig: eine Liste des Geräts endete nicht und wurde abgeschnitten.</translation>
    </message>
    <message id="user_step_create_account">
        <source>Create the account</source>
        <translation>Konto anlegen</translation>
    </message>
    <message id="user_step_password_use">
        <source>Switch password use</source>
        <translation>Passwortnutzung schalten</translation>
    </message>
    <message id="user_step_change_roles">
        <source>Change the roles</source>
        <translation>Rollen ändern</translation>
    </message>
    <message id="user_step_change_tokens">
        <source>Change the tokens</source>
        <translation>Token ändern</translation>
    </message>
    <message id="user_step_change_password">
        <source>Set the password</source>
        <translation>Passwort setzen</translation>
    </message>
    <message id="user_step_set_2fa">
        <source>Set two-factor authentication</source>
        <translation>Zwei-Faktor-Authentifizierung setzen</translation>
    </message>
    <message id="user_step_enable_account">
        <source>Enable the account</source>
        <translation>Konto aktivieren</translation>
    </message>
    <message id="user_step_rename_account">
        <source>Rename the account</source>
        <translation>Konto umbenennen</translation>
    </message>
    <message id="user_step_no_free_slot">
        <source>No free user slot on the device</source>
        <translation>Kein freier Benutzerplatz im Gerät</translation>
    </message>
    <message id="user_step_unlock_account">
        <source>Unlock the account</source>
        <translation>Konto entsperren</translation>
    </message>
    <message id="user_step_delete_account">
        <source>Delete the account</source>
        <translation>Konto löschen</translation>
    </message>
    <message id="user_step_add_token">
        <source>Add the token</source>
        <translation>Token hinzufügen</translation>
    </message>
    <message id="user_step_no_free_token_slot">
        <source>No free token slot on the device</source>
        <translation>Kein freier Token-Platz im Gerät</translation>
    </message>
    <message id="user_step_no_token_secret">
        <source>No token secret was made for this token</source>
        <translation>Für diesen Token wurde kein Geheimnis erzeugt</translation>
    </message>
    <message id="user_step_remove_token">
        <source>Remove the token</source>
        <translation>Token entfernen</translation>
    </message>
    <message id="user_step_rename_token">
        <source>Rename the token</source>
        <translation>Token umbenennen</translation>
    </message>
    <message id="user_step_read_security_settings">
        <source>Read the security settings</source>
        <translation>Sicherheitseinstellungen lesen</translation>
    </message>
    <message id="user_step_write_security_settings">
        <source>Write the security settings</source>
        <translation>Sicherheitseinstellungen schreiben</translation>
    </message>
    <message id="user_step_reset_security_settings">
        <source>Reset the security settings</source>
        <translation>Sicherheitseinstellungen zurücksetzen</translation>
    </message>
    <message id="user_step_read_accounts">
        <source>Read the accounts</source>
        <translation>Konten lesen</translation>
    </message>
    <message id="user_step_read_tokens">
        <source>Read the tokens</source>
        <translation>Token lesen</translation>
    </message>
    <message id="user_step_apply_changes">
        <source>Apply the changes</source>
        <translation>Änderungen übernehmen</translation>
    </message>
    <message id="user_step_read_account">
        <source>Read the account</source>
        <translation>Konto lesen</translation>
    </message>
    <message id="user_step_invalid_setting_auth_retry_time_frame">
        <source>Retry time frame out of range</source>
        <translation>Zeitfenster für Wiederholungen außerhalb des Bereichs</translation>
    </message>
    <message id="user_step_invalid_setting_auth_retry_count">
        <source>Retry count out of range</source>
        <translation>Anzahl der Wiederholungen außerhalb des Bereichs</translation>
    </message>
    <message id="user_step_invalid_setting_minimum_password_length">
        <source>Minimum password length out of range</source>
        <translation>Mindestlänge des Passworts außerhalb des Bereichs</translation>
    </message>
    <message id="user_step_invalid_setting_session_inactivity_timeout">
        <source>Session time-out out of range</source>
        <translation>Sitzungs-Zeitlimit außerhalb des Bereichs</translation>
    </message>
    <message id="user_step_invalid_setting_anonymous_roles_ble">
        <source>Invalid roles of the anonymous Bluetooth account</source>
        <translation>Ungültige Rollen des anonymen Bluetooth-Kontos</translation>
    </message>
    <message id="user_step_invalid_setting_anonymous_roles_ble_paired">
        <source>Invalid roles of the anonymous paired Bluetooth account</source>
        <translation>Ungültige Rollen des anonymen gekoppelten Bluetooth-Kontos</translation>
    </message>
    <message id="user_step_invalid_setting_anonymous_roles_modbus">
        <source>Invalid roles of the anonymous Modbus account</source>
        <translation>Ungültige Rollen des anonymen Modbus-Kontos</translation>
    </message>
    <message id="user_step_invalid_setting_anonymous_roles_usb">
        <source>Invalid roles of the anonymous USB account</source>
        <translation>Ungültige Rollen des anonymen USB-Kontos</translation>
    </message>
    <message id="user_step_write_setting_anonymous_access_ble">
        <source>Access without login via Bluetooth</source>
        <translation>Zugriff ohne Anmeldung über Bluetooth</translation>
    </message>
    <message id="user_step_write_setting_anonymous_roles_ble">
        <source>Roles without login via Bluetooth</source>
        <translation>Rollen ohne Anmeldung über Bluetooth</translation>
    </message>
    <message id="user_step_write_setting_anonymous_access_ble_paired">
        <source>Access without login via paired Bluetooth</source>
        <translation>Zugriff ohne Anmeldung über gekoppeltes Bluetooth</translation>
    </message>
    <message id="user_step_write_setting_anonymous_roles_ble_paired">
        <source>Roles without login via paired Bluetooth</source>
        <translation>Rollen ohne Anmeldung über gekoppeltes Bluetooth</translation>
    </message>
    <message id="user_step_write_setting_anonymous_access_modbus">
        <source>Access without login via Modbus</source>
        <translation>Zugriff ohne Anmeldung über Modbus</translation>
    </message>
    <message id="user_step_write_setting_anonymous_roles_modbus">
        <source>Roles without login via Modbus</source>
        <translation>Rollen ohne Anmeldung über Modbus</translation>
    </message>
    <message id="user_step_write_setting_anonymous_access_usb">
        <source>Access without login via USB</source>
        <translation>Zugriff ohne Anmeldung über USB</translation>
    </message>
    <message id="user_step_write_setting_anonymous_roles_usb">
        <source>Roles without login via USB</source>
        <translation>Rollen ohne Anmeldung über USB</translation>
    </message>
    <message id="user_step_write_setting_ble_access">
        <source>Access via Bluetooth</source>
        <translation>Zugriff über Bluetooth</translation>
    </message>
    <message id="user_step_write_setting_lock_control_elements">
        <source>Buttons of the device</source>
        <translation>Tasten des Geräts</translation>
    </message>
    <message id="user_step_write_setting_auth_retry_time_frame">
        <source>Time frame for login attempts</source>
        <translation>Zeitraum für Anmeldeversuche</translation>
    </message>
    <message id="user_step_write_setting_auth_retry_count">
        <source>Number of login attempts</source>
        <translation>Anzahl der Anmeldeversuche</translation>
    </message>
    <message id="user_step_write_setting_minimum_password_length">
        <source>Minimum password length</source>
        <translation>Mindestlänge des Passworts</translation>
    </message>
    <message id="user_step_write_setting_session_inactivity_timeout">
        <source>Session time-out</source>
        <translation>Sitzungs-Zeitlimit</translation>
    </message>
    <message id="user_step_write_setting_pairing_expiry">
        <source>Bluetooth pairing expiry</source>
        <translation>Ablauf der Bluetooth-Kopplung</translation>
    </message>
    <message id="user_step_write_setting_audit_warning_level_uncritical">
        <source>Warning level for uncritical audit events</source>
        <translation>Warnschwelle für unkritische Audit-Meldungen</translation>
    </message>
    <message id="user_step_write_setting_audit_warning_level_relevant">
        <source>Warning level for relevant audit events</source>
        <translation>Warnschwelle für relevante Audit-Meldungen</translation>
    </message>
    <message id="user_step_write_setting_audit_warning_level_critical">
        <source>Warning level for critical audit events</source>
        <translation>Warnschwelle für kritische Audit-Meldungen</translation>
    </message>
</context>
</TS>

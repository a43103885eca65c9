<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="event_no_event">
        <source>No event</source>
        <translation>No event</translation>
    </message>
    <message id="event_image_redundancy">
        <source>Image redundancy</source>
        <translation>Image redundancy</translation>
    </message>
    <message id="event_update_complete">
        <source>Update complete</source>
        <translation>Update complete</translation>
    </message>
    <message id="event_update_rollback">
        <source>Update rolled back</source>
        <translation>Update rolled back</translation>
    </message>
    <message id="event_update_redundancy">
        <source>Update redundancy</source>
        <translation>Update redundancy</translation>
    </message>
    <message id="event_update_check_inactive_image">
        <source>Inactive image checked</source>
        <translation>Inactive image checked</translation>
    </message>
    <message id="event_update_restore_active">
        <source>Active image restored</source>
        <translation>Active image restored</translation>
    </message>
    <message id="event_update_only">
        <source>Update only</source>
        <translation>Update only</translation>
    </message>
    <message id="event_update_removed">
        <source>Update removed</source>
        <translation>Update removed</translation>
    </message>
    <message id="event_default_bootflags">
        <source>Boot flags set to default</source>
        <translation>Boot flags set to default</translation>
    </message>
    <message id="event_default_initflags">
        <source>Init flags set to default</source>
        <translation>Init flags set to default</translation>
    </message>
    <message id="event_restart">
        <source>Restart</source>
        <translation>Restart</translation>
    </message>
    <message id="event_login_user">
        <source>User login</source>
        <translation>User login</translation>
    </message>
    <message id="event_login_service">
        <source>Service login</source>
        <translation>Service login</translation>
    </message>
    <message id="event_login_manufacturer">
        <source>Manufacturer login</source>
        <translation>Manufacturer login</translation>
    </message>
    <message id="event_login_recovery">
        <source>Recovery login</source>
        <translation>Recovery login</translation>
    </message>
    <message id="event_login_dble_pairing">
        <source>Bluetooth pairing login</source>
        <translation>Bluetooth pairing login</translation>
    </message>
    <message id="event_invalid_request">
        <source>Invalid request</source>
        <translation>Invalid request</translation>
    </message>
    <message id="event_invalid_auth">
        <source>Invalid authentication</source>
        <translation>Invalid authentication</translation>
    </message>
    <message id="event_invalid_auth_lock">
        <source>Locked after invalid authentication</source>
        <translation>Locked after invalid authentication</translation>
    </message>
    <message id="event_insufficient_privileges">
        <source>Insufficient privileges</source>
        <translation>Insufficient privileges</translation>
    </message>
    <message id="event_param_change_safety">
        <source>Safety parameter changed</source>
        <translation>Safety parameter changed</translation>
    </message>
    <message id="event_param_change_ffdt">
        <source>FFDT changed</source>
        <translation>FFDT changed</translation>
    </message>
    <message id="event_param_change">
        <source>Parameter changed</source>
        <translation>Parameter changed</translation>
    </message>
    <message id="event_param_change_security">
        <source>Security parameter changed</source>
        <translation>Security parameter changed</translation>
    </message>
    <message id="event_token_add">
        <source>Token added</source>
        <translation>Token added</translation>
    </message>
    <message id="event_token_remove">
        <source>Token removed</source>
        <translation>Token removed</translation>
    </message>
    <message id="event_token_rename">
        <source>Token renamed</source>
        <translation>Token renamed</translation>
    </message>
    <message id="event_token_replace">
        <source>Token replaced</source>
        <translation>Token replaced</translation>
    </message>
    <message id="event_system_account_enable">
        <source>System account enabled</source>
        <translation>System account enabled</translation>
    </message>
    <message id="event_system_account_disable">
        <source>System account disabled</source>
        <translation>System account disabled</translation>
    </message>
    <message id="event_system_account_unlock">
        <source>System account unlocked</source>
        <translation>System account unlocked</translation>
    </message>
    <message id="event_system_account_2fa_set">
        <source>System account: two factors required</source>
        <translation>System account: two factors required</translation>
    </message>
    <message id="event_system_account_2fa_unset">
        <source>System account: two factors no longer required</source>
        <translation>System account: two factors no longer required</translation>
    </message>
    <message id="event_system_account_change_roles">
        <source>System account roles changed</source>
        <translation>System account roles changed</translation>
    </message>
    <message id="event_system_account_change_tokens">
        <source>System account tokens changed</source>
        <translation>System account tokens changed</translation>
    </message>
    <message id="event_user_create">
        <source>User account created</source>
        <translation>User account created</translation>
    </message>
    <message id="event_user_delete">
        <source>User account deleted</source>
        <translation>User account deleted</translation>
    </message>
    <message id="event_user_rename">
        <source>User account renamed</source>
        <translation>User account renamed</translation>
    </message>
    <message id="event_user_enable">
        <source>User account enabled</source>
        <translation>User account enabled</translation>
    </message>
    <message id="event_user_disable">
        <source>User account disabled</source>
        <translation>User account disabled</translation>
    </message>
    <message id="event_user_unlock">
        <source>User account unlocked</source>
        <translation>User account unlocked</translation>
    </message>
    <message id="event_user_2fa_set">
        <source>User account: two factors required</source>
        <translation>User account: two factors required</translation>
    </message>
    <message id="event_user_2fa_unset">
        <source>User account: two factors no longer required</source>
        <translation>User account: two factors no longer required</translation>
    </message>
    <message id="event_user_change_roles">
        <source>User account roles changed</source>
        <translation>User account roles changed</translation>
    </message>
    <message id="event_user_change_tokens">
        <source>User account tokens changed</source>
        <translation>User account tokens changed</translation>
    </message>
    <message id="event_user_password_change">
        <source>Password changed</source>
        <translation>Password changed</translation>
    </message>
    <message id="event_user_password_activate">
        <source>Password switched on</source>
        <translation>Password switched on</translation>
    </message>
    <message id="event_user_password_deactivate">
        <source>Password switched off</source>
        <translation>Password switched off</translation>
    </message>
    <message id="event_data_loss">
        <source>Data loss</source>
        <translation>Data loss</translation>
    </message>
    <message id="event_backup_user_account">
        <source>User account backed up</source>
        <translation>User account backed up</translation>
    </message>
    <message id="event_backup_system_account">
        <source>System account backed up</source>
        <translation>System account backed up</translation>
    </message>
    <message id="event_backup_token">
        <source>Token backed up</source>
        <translation>Token backed up</translation>
    </message>
    <message id="event_backup_sec_settings">
        <source>Security settings backed up</source>
        <translation>Security settings backed up</translation>
    </message>
    <message id="event_restore_user_account">
        <source>User account restored</source>
        <translation>User account restored</translation>
    </message>
    <message id="event_restore_system_account">
        <source>System account restored</source>
        <translation>System account restored</translation>
    </message>
    <message id="event_restore_token">
        <source>Token restored</source>
        <translation>Token restored</translation>
    </message>
    <message id="event_restore_sec_settings">
        <source>Security settings restored</source>
        <translation>Security settings restored</translation>
    </message>
    <message id="event_auditlog_deleted_unread_event">
        <source>Unread audit-log event deleted</source>
        <translation>Unread audit-log event deleted</translation>
    </message>
    <message id="event_auditlog_data_lost">
        <source>Audit-log data lost</source>
        <translation>Audit-log data lost</translation>
    </message>
    <message id="event_auditlog_unknown_type">
        <source>Unknown event</source>
        <translation>Unknown event</translation>
    </message>
    <message id="audit_message_who">
        <source>&lt;b&gt;&lt;u&gt;Who:&lt;/u&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;u&gt;Who:&lt;/u&gt;&lt;/b&gt;</translation>
    </message>
    <message id="audit_message_what">
        <source>&lt;b&gt;&lt;u&gt;What:&lt;/u&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;u&gt;What:&lt;/u&gt;&lt;/b&gt;</translation>
    </message>
    <message id="audit_message_where">
        <source>&lt;b&gt;&lt;u&gt;Where:&lt;/u&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;u&gt;Where:&lt;/u&gt;&lt;/b&gt;</translation>
    </message>
    <message id="audit_message_name">
        <source>&lt;b&gt;&lt;u&gt;Name:&lt;/u&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;u&gt;Name:&lt;/u&gt;&lt;/b&gt;</translation>
    </message>
    <message id="audit_message_changes">
        <source>&lt;b&gt;&lt;u&gt;Change:&lt;/u&gt;&lt;/b&gt;</source>
        <translation>&lt;b&gt;&lt;u&gt;Change:&lt;/u&gt;&lt;/b&gt;</translation>
    </message>
    <message id="audit_message_slot">
        <source>Slot #</source>
        <translation>Slot #</translation>
    </message>
    <message id="audit_message_controller">
        <source>Controller:</source>
        <translation>Controller:</translation>
    </message>
    <message id="audit_message_interface">
        <source>Interface:</source>
        <translation>Interface:</translation>
    </message>
    <message id="audit_message_parameter">
        <source>Parameter #</source>
        <translation>Parameter #</translation>
    </message>
    <message id="audit_message_user_account">
        <source>User account #</source>
        <translation>User account #</translation>
    </message>
    <message id="audit_message_system_account">
        <source>System account #</source>
        <translation>System account #</translation>
    </message>
    <message id="audit_message_local">
        <source>Local</source>
        <translation>Local</translation>
    </message>
    <message id="audit_message_none">
        <source>None</source>
        <translation>None</translation>
    </message>
    <message id="audit_message_com_controller">
        <source>Communication controller</source>
        <translation>Communication controller</translation>
    </message>
    <message id="audit_message_safety_controller_1">
        <source>Safety controller 1</source>
        <translation>Safety controller 1</translation>
    </message>
    <message id="audit_message_safety_controller_2">
        <source>Safety controller 2</source>
        <translation>Safety controller 2</translation>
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
        <translation>No roles</translation>
    </message>
    <message id="info_audit_log_incomplete">
        <source>The audit log is incomplete: a list of the device did not end and was cut.</source>
        <translation>The audit log is incomplete: a list of the device did not end and was cut.</translation>
    </message>
    <message id="user_step_create_account">
        <source>Create the account</source>
        <translation>Create the account</translation>
    </message>
    <message id="user_step_password_use">
        <source>Switch password use</source>
        <translation>Switch password use</translation>
    </message>
    <message id="user_step_change_roles">
        <source>Change the roles</source>
        <translation>Change the roles</translation>
    </message>
    <message id="user_step_change_tokens">
        <source>Change the tokens</source>
        <translation>Change the tokens</translation>
    </message>
    <message id="user_step_change_password">
        <source>Set the password</source>
        <translation>Set the password</translation>
    </message>
    <message id="user_step_set_2fa">
        <source>Set two-factor authentication</source>
        <translation>Set two-factor authentication</translation>
    </message>
    <message id="user_step_enable_account">
        <source>Enable the account</source>
        <translation>Enable the account</translation>
    </message>
    <message id="user_step_rename_account">
        <source>Rename the account</source>
        <translation>Rename the account</translation>
    </message>
    <message id="user_step_no_free_slot">
        <source>No free user slot on the device</source>
        <translation>No free user slot on the device</translation>
    </message>
    <message id="user_step_unlock_account">
        <source>Unlock the account</source>
        <translation>Unlock the account</translation>
    </message>
    <message id="user_step_delete_account">
        <source>Delete the account</source>
        <translation>Delete the account</translation>
    </message>
    <message id="user_step_add_token">
        <source>Add the token</source>
        <translation>Add the token</translation>
    </message>
    <message id="user_step_no_free_token_slot">
        <source>No free token slot on the device</source>
        <translation>No free token slot on the device</translation>
    </message>
    <message id="user_step_no_token_secret">
        <source>No token secret was made for this token</source>
        <translation>No token secret was made for this token</translation>
    </message>
    <message id="user_step_remove_token">
        <source>Remove the token</source>
        <translation>Remove the token</translation>
    </message>
    <message id="user_step_rename_token">
        <source>Rename the token</source>
        <translation>Rename the token</translation>
    </message>
    <message id="user_step_read_security_settings">
        <source>Read the security settings</source>
        <translation>Read the security settings</translation>
    </message>
    <message id="user_step_write_security_settings">
        <source>Write the security settings</source>
        <translation>Write the security settings</translation>
    </message>
    <message id="user_step_reset_security_settings">
        <source>Reset the security settings</source>
        <translation>Reset the security settings</translation>
    </message>
    <message id="user_step_read_accounts">
        <source>Read the accounts</source>
        <translation>Read the accounts</translation>
    </message>
    <message id="user_step_read_tokens">
        <source>Read the tokens</source>
        <translation>Read the tokens</translation>
    </message>
    <message id="user_step_apply_changes">
        <source>Apply the changes</source>
        <translation>Apply the changes</translation>
    </message>
    <message id="user_step_read_account">
        <source>Read the account</source>
        <translation>Read the account</translation>
    </message>
    <message id="user_step_invalid_setting_auth_retry_time_frame">
        <source>Retry time frame out of range</source>
        <translation>Retry time frame out of range</translation>
    </message>
    <message id="user_step_invalid_setting_auth_retry_count">
        <source>Retry count out of range</source>
        <translation>Retry count out of range</translation>
    </message>
    <message id="user_step_invalid_setting_minimum_password_length">
        <source>Minimum password length out of range</source>
        <translation>Minimum password length out of range</translation>
    </message>
    <message id="user_step_invalid_setting_session_inactivity_timeout">
        <source>Session time-out out of range</source>
        <translation>Session time-out out of range</translation>
    </message>
    <message id="user_step_invalid_setting_anonymous_roles_ble">
        <source>Invalid roles of the anonymous Bluetooth account</source>
        <translation>Invalid roles of the anonymous Bluetooth account</translation>
    </message>
    <message id="user_step_invalid_setting_anonymous_roles_ble_paired">
        <source>Invalid roles of the anonymous paired Bluetooth account</source>
        <translation>Invalid roles of the anonymous paired Bluetooth account</translation>
    </message>
    <message id="user_step_invalid_setting_anonymous_roles_modbus">
        <source>Invalid roles of the anonymous Modbus account</source>
        <translation>Invalid roles of the anonymous Modbus account</translation>
    </message>
    <message id="user_step_invalid_setting_anonymous_roles_usb">
        <source>Invalid roles of the anonymous USB account</source>
        <translation>Invalid roles of the anonymous USB account</translation>
    </message>
    <message id="user_step_write_setting_anonymous_access_ble">
        <source>Access without login via Bluetooth</source>
        <translation>Access without login via Bluetooth</translation>
    </message>
    <message id="user_step_write_setting_anonymous_roles_ble">
        <source>Roles without login via Bluetooth</source>
        <translation>Roles without login via Bluetooth</translation>
    </message>
    <message id="user_step_write_setting_anonymous_access_ble_paired">
        <source>Access without login via paired Bluetooth</source>
        <translation>Access without login via paired Bluetooth</translation>
    </message>
    <message id="user_step_write_setting_anonymous_roles_ble_paired">
        <source>Roles without login via paired Bluetooth</source>
        <translation>Roles without login via paired Bluetooth</translation>
    </message>
    <message id="user_step_write_setting_anonymous_access_modbus">
        <source>Access without login via Modbus</source>
        <translation>Access without login via Modbus</translation>
    </message>
    <message id="user_step_write_setting_anonymous_roles_modbus">
        <source>Roles without login via Modbus</source>
        <translation>Roles without login via Modbus</translation>
    </message>
    <message id="user_step_write_setting_anonymous_access_usb">
        <source>Access without login via USB</source>
        <translation>Access without login via USB</translation>
    </message>
    <message id="user_step_write_setting_anonymous_roles_usb">
        <source>Roles without login via USB</source>
        <translation>Roles without login via USB</translation>
    </message>
    <message id="user_step_write_setting_ble_access">
        <source>Access via Bluetooth</source>
        <translation>Access via Bluetooth</translation>
    </message>
    <message id="user_step_write_setting_lock_control_elements">
        <source>Buttons of the device</source>
        <translation>Buttons of the device</translation>
    </message>
    <message id="user_step_write_setting_auth_retry_time_frame">
        <source>Time frame for login attempts</source>
        <translation>Time frame for login attempts</translation>
    </message>
    <message id="user_step_write_setting_auth_retry_count">
        <source>Number of login attempts</source>
        <translation>Number of login attempts</translation>
    </message>
    <message id="user_step_write_setting_minimum_password_length">
        <source>Minimum password length</source>
        <translation>Minimum password length</translation>
    </message>
    <message id="user_step_write_setting_session_inactivity_timeout">
        <source>Session time-out</source>
        <translation>Session time-out</translation>
    </message>
    <message id="user_step_write_setting_pairing_expiry">
        <source>Bluetooth pairing expiry</source>
        <translation>Bluetooth pairing expiry</translation>
    </message>
    <message id="user_step_write_setting_audit_warning_level_uncritical">
        <source>Warning level for uncritical audit events</source>
        <translation>Warning level for uncritical audit events</translation>
    </message>
    <message id="user_step_write_setting_audit_warning_level_relevant">
        <source>Warning level for relevant audit events</source>
        <translation>Warning level for relevant audit events</translation>
    </message>
    <message id="user_step_write_setting_audit_warning_level_critical">
        <source>Warning level for critical audit events</source>
        <translation>Warning level for critical audit events</translation>
    </message>
</context>
</TS>

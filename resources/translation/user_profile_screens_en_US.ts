<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="screen_title_user_profile">
        <source>User profile</source>
        <translation>User profile</translation>
    </message>
    <message id="label_password_expiry">
        <source>Password expiry:</source>
        <translation>Password expiry:</translation>
    </message>
    <message id="button_change_password">
        <source>Change password</source>
        <translation>Change password</translation>
    </message>
    <message id="dialog_title_change_password">
        <source>Change password</source>
        <translation>Change password</translation>
    </message>
    <message id="button_set_password">
        <source>Set password</source>
        <translation>Set password</translation>
    </message>
    <message id="dialog_title_set_password">
        <source>Set password</source>
        <translation>Set password</translation>
    </message>
    <message id="label_you_are">
        <source>You are:</source>
        <translation>You are:</translation>
    </message>
    <message id="title_device_access">
        <source>Device access</source>
        <translation>Device access</translation>
    </message>
    <message id="label_enable_ble_access">
        <source>Enable access via Bluetooth</source>
        <translation>Enable access via Bluetooth</translation>
    </message>
    <message id="button_change_admin_password">
        <source>Change 'Admin' password</source>
        <translation>Change 'Admin' password</translation>
    </message>
    <message id="label_protect_write_access">
        <source>Protect settings with a password</source>
        <translation>Protect settings with a password</translation>
    </message>
    <message id="button_change_technician_password">
        <source>Change 'Technician' password</source>
        <translation>Change 'Technician' password</translation>
    </message>
    <message id="button_set_technician_password">
        <source>Set 'Technician' password</source>
        <translation>Set 'Technician' password</translation>
    </message>
    <message id="button_change_safety_expert_password">
        <source>Change 'Safety expert' password</source>
        <translation>Change 'Safety expert' password</translation>
    </message>
    <message id="button_set_safety_expert_password">
        <source>Set 'Safety expert' password</source>
        <translation>Set 'Safety expert' password</translation>
    </message>
    <message id="text_reset_access_settings">
        <source>Reset access settings to factory settings</source>
        <translation>Reset access settings to factory settings</translation>
    </message>
    <message id="text_explanation_reset_access_settings">
        <source>&lt;ul&gt;&lt;li&gt;Device access will be unprotected.&lt;/li&gt;&lt;li&gt;All passwords will be deleted.&lt;/li&gt;&lt;li&gt;The device restarts itself.&lt;/li&gt;&lt;li&gt;New passwords can be set afterwards.&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;ul&gt;&lt;li&gt;Device access will be unprotected.&lt;/li&gt;&lt;li&gt;All passwords will be deleted.&lt;/li&gt;&lt;li&gt;The device restarts itself.&lt;/li&gt;&lt;li&gt;New passwords can be set afterwards.&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message id="label_confirm_reset">
        <source>Confirm reset</source>
        <translation>Confirm reset</translation>
    </message>
    <message id="text_access_settings_not_saved">
        <source>The access settings could not be saved.</source>
        <translation>The access settings could not be saved.</translation>
    </message>
    <message id="text_access_settings_not_reset">
        <source>The access settings could not be reset.</source>
        <translation>The access settings could not be reset.</translation>
    </message>
</context>
</TS>

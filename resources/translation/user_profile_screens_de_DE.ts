<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="screen_title_user_profile">
        <source>User profile</source>
        <translation>Benutzerprofil</translation>
    </message>
    <message id="label_password_expiry">
        <source>Password expiry:</source>
        <translation>Passwort läuft ab:</translation>
    </message>
    <message id="button_change_password">
        <source>Change password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message id="dialog_title_change_password">
        <source>Change password</source>
        <translation>Passwort ändern</translation>
    </message>
    <message id="button_set_password">
        <source>Set password</source>
        <translation>Passwort festlegen</translation>
    </message>
    <message id="dialog_title_set_password">
        <source>Set password</source>
        <translation>Passwort festlegen</translation>
    </message>
    <message id="label_you_are">
        <source>You are:</source>
        <translation>Sie sind:</translation>
    </message>
    <message id="title_device_access">
        <source>Device access</source>
        <translation>Gerätezugriff</translation>
    </message>
    <message id="label_enable_ble_access">
        <source>Enable access via Bluetooth</source>
        <translation>Zugriff über Bluetooth erlauben</translation>
    </message>
    <message id="button_change_admin_password">
        <source>Change 'Admin' password</source>
        <translation>Passwort von „Admin“ ändern</translation>
    </message>
    <message id="label_protect_write_access">
        <source>Protect settings with a password</source>
        <translation>Einstellungen mit Passwort schützen</translation>
    </message>
    <message id="button_change_technician_password">
        <source>Change 'Technician' password</source>
        <translation>Passwort von „Techniker“ ändern</translation>
    </message>
    <message id="button_set_technician_password">
        <source>Set 'Technician' password</source>
        <translation>Passwort für „Techniker“ festlegen</translation>
    </message>
    <message id="button_change_safety_expert_password">
        <source>Change 'Safety expert' password</source>
        <translation>Passwort von „Sicherheitsexperte“ ändern</translation>
    </message>
    <message id="button_set_safety_expert_password">
        <source>Set 'Safety expert' password</source>
        <translation>Passwort für „Sicherheitsexperte“ festlegen</translation>
    </message>
    <message id="text_reset_access_settings">
        <source>Reset access settings to factory settings</source>
        <translation>Zugriffseinstellungen auf Werkseinstellungen zurücksetzen</translation>
    </message>
    <message id="text_explanation_reset_access_settings">
        <source>&lt;ul&gt;&lt;li&gt;Device access will be unprotected.&lt;/li&gt;&lt;li&gt;All passwords will be deleted.&lt;/li&gt;&lt;li&gt;The device restarts itself.&lt;/li&gt;&lt;li&gt;New passwords can be set afterwards.&lt;/li&gt;&lt;/ul&gt;</source>
        <translation>&lt;ul&gt;&lt;li&gt;Der Gerätezugriff ist danach ungeschützt.&lt;/li&gt;&lt;li&gt;Alle Passwörter werden gelöscht.&lt;/li&gt;&lt;li&gt;Das Gerät startet neu.&lt;/li&gt;&lt;li&gt;Neue Passwörter können danach festgelegt werden.&lt;/li&gt;&lt;/ul&gt;</translation>
    </message>
    <message id="label_confirm_reset">
        <source>Confirm reset</source>
        <translation>Zurücksetzen bestätigen</translation>
    </message>
    <message id="text_access_settings_not_saved">
        <source>The access settings could not be saved.</source>
        <translation>Die Zugriffseinstellungen konnten nicht gespeichert werden.</translation>
    </message>
    <message id="text_access_settings_not_reset">
        <source>The access settings could not be reset.</source>
        <translation>Die Zugriffseinstellungen konnten nicht zurückgesetzt werden.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="title_user_management">
        <source>User management</source>
        <translation>Benutzerverwaltung</translation>
    </message>
    <message id="text_greeting_user_management">
        <source>Welcome to User Management!</source>
        <translation>Willkommen in der Benutzerverwaltung!</translation>
    </message>
    <message id="question_what_to_do">
        <source>What do you want to do?</source>
        <translation>Was möchten Sie tun?</translation>
    </message>
    <message id="button_add_user_account">
        <source>Add User Account</source>
        <translation>Benutzerkonto hinzufügen</translation>
    </message>
    <message id="button_manage_accounts">
        <source>Manage Accounts</source>
        <translation>Konten verwalten</translation>
    </message>
    <message id="button_manage_tokens">
        <source>Manage Security Token</source>
        <translation>Sicherheitstoken verwalten</translation>
    </message>
    <message id="button_security_settings">
        <source>Change Security Settings</source>
        <translation>Sicherheitseinstellungen ändern</translation>
    </message>
    <message id="button_reset_security_settings_and_accounts">
        <source>Reset security settings and accounts</source>
        <translation>Sicherheitseinstellungen und Konten zurücksetzen</translation>
    </message>
    <message id="text_reset_security_settings_and_accounts">
        <source>The device's security settings and its access without login return to the factory defaults. This cannot be undone.</source>
        <translation>Die Sicherheitseinstellungen des Geräts und sein Zugang ohne Anmeldung werden auf die Werkseinstellungen zurückgesetzt. Das lässt sich nicht rückgängig machen.</translation>
    </message>
    <message id="title_create_user_account">
        <source>Create user account</source>
        <translation>Benutzerkonto anlegen</translation>
    </message>
    <message id="subtitle_select_user_name">
        <source>Select user name</source>
        <translation>Benutzername wählen</translation>
    </message>
    <message id="subtitle_select_password">
        <source>Select password</source>
        <translation>Passwort wählen</translation>
    </message>
    <message id="subtitle_assign_token">
        <source>Assign token</source>
        <translation>Token zuweisen</translation>
    </message>
    <message id="subtitle_configure_access_roles">
        <source>Configure access</source>
        <translation>Zugriff festlegen</translation>
    </message>
    <message id="subtitle_finish_account_creation">
        <source>Finish account</source>
        <translation>Konto abschließen</translation>
    </message>
    <message id="button_add_user">
        <source>Add User</source>
        <translation>Benutzer hinzufügen</translation>
    </message>
    <message id="button_skip_password">
        <source>Skip password</source>
        <translation>Ohne Passwort</translation>
    </message>
    <message id="toolbutton_add_token">
        <source>Add token</source>
        <translation>Token hinzufügen</translation>
    </message>
    <message id="text_token_authentikation">
        <source>Use Security Token for authentication</source>
        <translation>Sicherheitstoken zur Anmeldung verwenden</translation>
    </message>
    <message id="button_assign_token">
        <source>Assign Token</source>
        <translation>Token zuweisen</translation>
    </message>
    <message id="button_skip_token">
        <source>Skip Token</source>
        <translation>Ohne Token</translation>
    </message>
    <message id="button_assign_roles">
        <source>Assign User Roles</source>
        <translation>Benutzerrollen zuweisen</translation>
    </message>
    <message id="text_user_management_request_failed">
        <source>The device did not carry out the request.</source>
        <translation>Das Gerät hat die Anfrage nicht ausgeführt.</translation>
    </message>
    <message id="text_user_steps_failed">
        <source>Failed:</source>
        <translation>Fehlgeschlagen:</translation>
    </message>
    <message id="text_user_steps_completed">
        <source>Done before:</source>
        <translation>Zuvor erledigt:</translation>
    </message>
</context>
</TS>

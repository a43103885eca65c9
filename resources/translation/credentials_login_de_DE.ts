<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="title_dialog_user_login">
        <source>User Login</source>
        <translation>Benutzeranmeldung</translation>
    </message>
    <message id="button_user_login">
        <source>Login</source>
        <translation>Anmelden</translation>
    </message>
    <message id="button_cancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="tab_button_login_anonymous">
        <source>Anonymous</source>
        <translation>Anonym</translation>
    </message>
    <message id="tab_button_login_user">
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message id="tab_button_login_system_account">
        <source>System Account</source>
        <translation>Systemkonto</translation>
    </message>
    <message id="label_user_name">
        <source>User name:</source>
        <translation>Benutzername:</translation>
    </message>
    <message id="label_password">
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message id="label_Token">
        <source>Token:</source>
        <translation>Token:</translation>
    </message>
    <message id="label_service">
        <source>Service</source>
        <translation>Service</translation>
    </message>
    <message id="label_manufacturer">
        <source>Manufacturer</source>
        <translation>Hersteller</translation>
    </message>
    <message id="title_dialog_login">
        <source>Login</source>
        <translation>Anmeldung</translation>
    </message>
    <message id="text_enter_password_for_access">
        <source>Enter password to get device access.</source>
        <translation>Geben Sie das Passwort ein, um Zugriff auf das Gerät zu erhalten.</translation>
    </message>
    <message id="button_password_lost">
        <source>Forgot your password?</source>
        <translation>Passwort vergessen?</translation>
    </message>
    <message id="dialog_title_pin_unlock">
        <source>Unlock with PIN</source>
        <translation>Mit PIN entsperren</translation>
    </message>
    <message id="button_unlock">
        <source>Unlock</source>
        <translation>Entsperren</translation>
    </message>
    <message id="error_message_wrong_token_pin">
        <source>PIN you entered was wrong. Try again with the correct PIN.</source>
        <translation>Die eingegebene PIN war falsch. Versuchen Sie es mit der richtigen PIN erneut.</translation>
    </message>
    <message id="error_message_token_locked">
        <source>Your token is now locked. You must unlock it before you can use it again.</source>
        <translation>Ihr Token ist jetzt gesperrt. Sie müssen ihn entsperren, bevor Sie ihn wieder verwenden können.</translation>
    </message>
    <message id="title_dialog_recovery_login">
        <source>Admin password recovery</source>
        <translation>Admin-Passwort wiederherstellen</translation>
    </message>
    <message id="text_reset_admin_password">
        <source>Set a new Admin password.</source>
        <translation>Legen Sie ein neues Admin-Passwort fest.</translation>
    </message>
    <message id="label_recovery_password">
        <source>PUK for this device:</source>
        <translation>PUK für dieses Gerät:</translation>
    </message>
    <message id="dialog_title_admin_setup">
        <source>Setup admin account</source>
        <translation>Admin-Konto einrichten</translation>
    </message>
    <message id="button_user_create">
        <source>Create</source>
        <translation>Erstellen</translation>
    </message>
    <message id="text_number_of_retries" numerus="yes">
        <source>You can try %n times.</source>
        <translation>
            <numerusform>Sie haben noch %n Versuch.</numerusform>
            <numerusform>Sie haben noch %n Versuche.</numerusform>
        </translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="title_dialog_user_login">
        <source>User Login</source>
        <translation>User Login</translation>
    </message>
    <message id="button_user_login">
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message id="button_cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="tab_button_login_anonymous">
        <source>Anonymous</source>
        <translation>Anonymous</translation>
    </message>
    <message id="tab_button_login_user">
        <source>User</source>
        <translation>User</translation>
    </message>
    <message id="tab_button_login_system_account">
        <source>System Account</source>
        <translation>System Account</translation>
    </message>
    <message id="label_user_name">
        <source>User name:</source>
        <translation>User name:</translation>
    </message>
    <message id="label_password">
        <source>Password:</source>
        <translation>Password:</translation>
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
        <translation>Manufacturer</translation>
    </message>
    <message id="title_dialog_login">
        <source>Login</source>
        <translation>Login</translation>
    </message>
    <message id="text_enter_password_for_access">
        <source>Enter password to get device access.</source>
        <translation>Enter password to get device access.</translation>
    </message>
    <message id="button_password_lost">
        <source>Forgot your password?</source>
        <translation>Forgot your password?</translation>
    </message>
    <message id="dialog_title_pin_unlock">
        <source>Unlock with PIN</source>
        <translation>Unlock with PIN</translation>
    </message>
    <message id="button_unlock">
        <source>Unlock</source>
        <translation>Unlock</translation>
    </message>
    <message id="error_message_wrong_token_pin">
        <source>PIN you entered was wrong. Try again with the correct PIN.</source>
        <translation>PIN you entered was wrong. Try again with the correct PIN.</translation>
    </message>
    <message id="error_message_token_locked">
        <source>Your token is now locked. You must unlock it before you can use it again.</source>
        <translation>Your token is now locked. You must unlock it before you can use it again.</translation>
    </message>
    <message id="title_dialog_recovery_login">
        <source>Admin password recovery</source>
        <translation>Admin password recovery</translation>
    </message>
    <message id="text_reset_admin_password">
        <source>Set a new Admin password.</source>
        <translation>Set a new Admin password.</translation>
    </message>
    <message id="label_recovery_password">
        <source>PUK for this device:</source>
        <translation>PUK for this device:</translation>
    </message>
    <message id="dialog_title_admin_setup">
        <source>Setup admin account</source>
        <translation>Setup admin account</translation>
    </message>
    <message id="button_user_create">
        <source>Create</source>
        <translation>Create</translation>
    </message>
    <message id="text_number_of_retries" numerus="yes">
        <source>You can try %n times.</source>
        <translation>
            <numerusform>You can try %n time.</numerusform>
            <numerusform>You can try %n times.</numerusform>
        </translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="title_user_management">
        <source>User management</source>
        <translation>User management</translation>
    </message>
    <message id="text_greeting_user_management">
        <source>Welcome to User Management!</source>
        <translation>Welcome to User Management!</translation>
    </message>
    <message id="question_what_to_do">
        <source>What do you want to do?</source>
        <translation>What do you want to do?</translation>
    </message>
    <message id="button_add_user_account">
        <source>Add User Account</source>
        <translation>Add User Account</translation>
    </message>
    <message id="button_manage_accounts">
        <source>Manage Accounts</source>
        <translation>Manage Accounts</translation>
    </message>
    <message id="button_manage_tokens">
        <source>Manage Security Token</source>
        <translation>Manage Security Token</translation>
    </message>
    <message id="button_security_settings">
        <source>Change Security Settings</source>
        <translation>Change Security Settings</translation>
    </message>
    <message id="button_reset_security_settings_and_accounts">
        <source>Reset security settings and accounts</source>
        <translation>Reset security settings and accounts</translation>
    </message>
    <message id="text_reset_security_settings_and_accounts">
        <source>The device's security settings and its access without login return to the factory defaults. This cannot be undone.</source>
        <translation>The device's security settings and its access without login return to the factory defaults. This cannot be undone.</translation>
    </message>
    <message id="title_create_user_account">
        <source>Create user account</source>
        <translation>Create user account</translation>
    </message>
    <message id="subtitle_select_user_name">
        <source>Select user name</source>
        <translation>Select user name</translation>
    </message>
    <message id="subtitle_select_password">
        <source>Select password</source>
        <translation>Select password</translation>
    </message>
    <message id="subtitle_assign_token">
        <source>Assign token</source>
        <translation>Assign token</translation>
    </message>
    <message id="subtitle_configure_access_roles">
        <source>Configure access</source>
        <translation>Configure access</translation>
    </message>
    <message id="subtitle_finish_account_creation">
        <source>Finish account</source>
        <translation>Finish account</translation>
    </message>
    <message id="button_add_user">
        <source>Add User</source>
        <translation>Add User</translation>
    </message>
    <message id="button_skip_password">
        <source>Skip password</source>
        <translation>Skip password</translation>
    </message>
    <message id="toolbutton_add_token">
        <source>Add token</source>
        <translation>Add token</translation>
    </message>
    <message id="text_token_authentikation">
        <source>Use Security Token for authentication</source>
        <translation>Use Security Token for authentication</translation>
    </message>
    <message id="button_assign_token">
        <source>Assign Token</source>
        <translation>Assign Token</translation>
    </message>
    <message id="button_skip_token">
        <source>Skip Token</source>
        <translation>Skip Token</translation>
    </message>
    <message id="button_assign_roles">
        <source>Assign User Roles</source>
        <translation>Assign User Roles</translation>
    </message>
    <message id="text_user_management_request_failed">
        <source>The device did not carry out the request.</source>
        <translation>The device did not carry out the request.</translation>
    </message>
    <message id="text_user_steps_failed">
        <source>Failed:</source>
        <translation>Failed:</translation>
    </message>
    <message id="text_user_steps_completed">
        <source>Done before:</source>
        <translation>Done before:</translation>
    </message>
</context>
</TS>

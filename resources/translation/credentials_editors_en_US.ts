<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="label_password_new">
        <source>New password:</source>
        <translation>New password:</translation>
    </message>
    <message id="label_password_repeated">
        <source>Confirm password:</source>
        <translation>Confirm password:</translation>
    </message>
    <message id="label_passwords_are_equal">
        <source>Passwords must be equal</source>
        <translation>Passwords must be equal</translation>
    </message>
    <message id="label_password_is_longer_than_n" numerus="yes">
        <source>At least %n characters</source>
        <translation>
            <numerusform>At least %n character</numerusform>
            <numerusform>At least %n characters</numerusform>
        </translation>
    </message>
    <message id="label_password_has_digit">
        <source>At least one digit</source>
        <translation>At least one digit</translation>
    </message>
    <message id="label_password_has_letter">
        <source>At least one letter</source>
        <translation>At least one letter</translation>
    </message>
    <message id="label_password_has_no_sequence">
        <source>No sequences ('abc', '123', 'aaa')</source>
        <translation>No sequences ('abc', '123', 'aaa')</translation>
    </message>
    <message id="label_account_name">
        <source>Account name:</source>
        <translation>Account name:</translation>
    </message>
    <message id="label_use_password">
        <source>Use Password for authentication</source>
        <translation>Use Password for authentication</translation>
    </message>
    <message id="label_account_password">
        <source>Password:</source>
        <translation>Password:</translation>
    </message>
    <message id="label_assigned_token">
        <source>Assigned Security Token:</source>
        <translation>Assigned Security Token:</translation>
    </message>
    <message id="label_require_two_factor_authentication">
        <source>Require two authentication factors</source>
        <translation>Require two authentication factors</translation>
    </message>
    <message id="label_access_roles">
        <source>Access Roles:</source>
        <translation>Access Roles:</translation>
    </message>
    <message id="label_allowed_interfaces">
        <source>Allowed Interfaces:</source>
        <translation>Allowed Interfaces:</translation>
    </message>
    <message id="label_account_state">
        <source>Account State:</source>
        <translation>Account State:</translation>
    </message>
    <message id="label_unlock_account">
        <source>Unlock Account:</source>
        <translation>Unlock Account:</translation>
    </message>
    <message id="label_account_locked">
        <source>Account Is Locked</source>
        <translation>Account Is Locked</translation>
    </message>
    <message id="label_account_unlocked">
        <source>Account Is Unlocked</source>
        <translation>Account Is Unlocked</translation>
    </message>
    <message id="label_delete_account">
        <source>Delete Account:</source>
        <translation>Delete Account:</translation>
    </message>
    <message id="user_role_update_specialist">
        <source>Update specialist</source>
        <translation>Update specialist</translation>
    </message>
</context>
</TS>

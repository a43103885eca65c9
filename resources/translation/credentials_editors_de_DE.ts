<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="label_password_new">
        <source>New password:</source>
        <translation>Neues Passwort:</translation>
    </message>
    <message id="label_password_repeated">
        <source>Confirm password:</source>
        <translation>Passwort bestätigen:</translation>
    </message>
    <message id="label_passwords_are_equal">
        <source>Passwords must be equal</source>
        <translation>Passwörter müssen gleich sein</translation>
    </message>
    <message id="label_password_is_longer_than_n" numerus="yes">
        <source>At least %n characters</source>
        <translation>
            <numerusform>Mindestens %n Zeichen</numerusform>
            <numerusform>Mindestens %n Zeichen</numerusform>
        </translation>
    </message>
    <message id="label_password_has_digit">
        <source>At least one digit</source>
        <translation>Mindestens eine Ziffer</translation>
    </message>
    <message id="label_password_has_letter">
        <source>At least one letter</source>
        <translation>Mindestens ein Buchstabe</translation>
    </message>
    <message id="label_password_has_no_sequence">
        <source>No sequences ('abc', '123', 'aaa')</source>
        <translation>Keine Folgen ('abc', '123', 'aaa')</translation>
    </message>
    <message id="label_account_name">
        <source>Account name:</source>
        <translation>Kontoname:</translation>
    </message>
    <message id="label_use_password">
        <source>Use Password for authentication</source>
        <translation>Passwort zur Anmeldung verwenden</translation>
    </message>
    <message id="label_account_password">
        <source>Password:</source>
        <translation>Passwort:</translation>
    </message>
    <message id="label_assigned_token">
        <source>Assigned Security Token:</source>
        <translation>Zugewiesene Sicherheitstoken:</translation>
    </message>
    <message id="label_require_two_factor_authentication">
        <source>Require two authentication factors</source>
        <translation>Zwei Anmeldefaktoren verlangen</translation>
    </message>
    <message id="label_access_roles">
        <source>Access Roles:</source>
        <translation>Zugriffsrollen:</translation>
    </message>
    <message id="label_allowed_interfaces">
        <source>Allowed Interfaces:</source>
        <translation>Erlaubte Schnittstellen:</translation>
    </message>
    <message id="label_account_state">
        <source>Account State:</source>
        <translation>Kontostatus:</translation>
    </message>
    <message id="label_unlock_account">
        <source>Unlock Account:</source>
        <translation>Konto entsperren:</translation>
    </message>
    <message id="label_account_locked">
        <source>Account Is Locked</source>
        <translation>Konto ist gesperrt</translation>
    </message>
    <message id="label_account_unlocked">
        <source>Account Is Unlocked</source>
        <translation>Konto ist entsperrt</translation>
    </message>
    <message id="label_delete_account">
        <source>Delete Account:</source>
        <translation>Konto löschen:</translation>
    </message>
    <message id="user_role_update_specialist">
        <source>Update specialist</source>
        <translation>Update-Spezialist</translation>
    </message>
</context>
</TS>

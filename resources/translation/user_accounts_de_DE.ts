<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="title_user_accounts">
        <source>User accounts</source>
        <translation>Benutzerkonten</translation>
    </message>
    <message id="title_change_user">
        <source>Change user</source>
        <translation>Benutzer ändern</translation>
    </message>
    <message id="question_premanently_delete_account">
        <source>Should the account be deleted permanently?</source>
        <translation>Soll das Konto endgültig gelöscht werden?</translation>
    </message>
    <message id="title_list_token">
        <source>Security token</source>
        <translation>Sicherheitstoken</translation>
    </message>
    <message id="tool_button_add_token">
        <source>Add token</source>
        <translation>Token hinzufügen</translation>
    </message>
    <message id="tool_button_rename">
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message id="tool_button_delete">
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message id="question_permanently_delete_token">
        <source>Permanently delete this security token?</source>
        <translation>Diesen Sicherheitstoken endgültig löschen?</translation>
    </message>
</context>
</TS>

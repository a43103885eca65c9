<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="title_user_accounts">
        <source>User accounts</source>
        <translation>User accounts</translation>
    </message>
    <message id="title_change_user">
        <source>Change user</source>
        <translation>Change user</translation>
    </message>
    <message id="question_premanently_delete_account">
        <source>Should the account be deleted permanently?</source>
        <translation>Should the account be deleted permanently?</translation>
    </message>
    <message id="title_list_token">
        <source>Security token</source>
        <translation>Security token</translation>
    </message>
    <message id="tool_button_add_token">
        <source>Add token</source>
        <translation>Add token</translation>
    </message>
    <message id="tool_button_rename">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="tool_button_delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="question_permanently_delete_token">
        <source>Permanently delete this security token?</source>
        <translation>Permanently delete this security token?</translation>
    </message>
</context>
</TS>

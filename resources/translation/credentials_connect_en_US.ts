<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="dialog_title_add_token">
        <source>Add token</source>
        <translation>Add token</translation>
    </message>
    <message id="button_add_token">
        <source>Add token</source>
        <translation>Add token</translation>
    </message>
    <message id="label_token_name">
        <source>Token name:</source>
        <translation>Token name:</translation>
    </message>
    <message id="label_connect_token">
        <source>Connect your token now.</source>
        <translation>Connect your token now.</translation>
    </message>
    <message id="text_token_needs_shown_secret">
        <source>Nothing is written to the token: it must already hold the secret shown under "Text and Link" and "QR", or it cannot log in.</source>
        <translation>Nothing is written to the token: it must already hold the secret shown under "Text and Link" and "QR", or it cannot log in.</translation>
    </message>
    <message id="dialog_title_canceling">
        <source>Canceling...</source>
        <translation>Canceling...</translation>
    </message>
    <message id="dialog_title_connecting">
        <source>Connecting...</source>
        <translation>Connecting...</translation>
    </message>
    <message id="dialog_title_connected">
        <source>Connected</source>
        <translation>Connected</translation>
    </message>
    <message id="dialog_title_not_connected">
        <source>Not connected</source>
        <translation>Not connected</translation>
    </message>
    <message id="dialog_title_first_connect">
        <source>First connect</source>
        <translation>First connect</translation>
    </message>
    <message id="first_connect_introduction">
        <source>Do you want to give your device its own name so you can find it better next time?</source>
        <translation>Do you want to give your device its own name so you can find it better next time?</translation>
    </message>
    <message id="placeholder_custom_name">
        <source>Enter a custom name here!</source>
        <translation>Enter a custom name here!</translation>
    </message>
    <message id="label_switch_user">
        <source>Switch user</source>
        <translation>Switch user</translation>
    </message>
    <message id="label_user">
        <source>User</source>
        <translation>User</translation>
    </message>
    <message id="label_technician">
        <source>Technician</source>
        <translation>Technician</translation>
    </message>
    <message id="label_safety_expert">
        <source>Safety expert</source>
        <translation>Safety expert</translation>
    </message>
    <message id="label_admin">
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message id="label_orvan_service">
        <source>ORVAN Service</source>
        <translation>ORVAN Service</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="screen_title_connection_manager">
        <source>Connection manager</source>
        <translation>Connection manager</translation>
    </message>
    <message id="tool_button_settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="tool_button_scan">
        <source>Scan</source>
        <translation>Scan</translation>
    </message>
    <message id="tool_button_add">
        <source>Add</source>
        <translation>Add</translation>
    </message>
    <message id="tool_button_connect">
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message id="dialog_title_press_pairing_button">
        <source>Press the pairing button</source>
        <translation>Press the pairing button</translation>
    </message>
    <message id="text_press_pairing_button">
        <source>Press the pairing button on the device.</source>
        <translation>Press the pairing button on the device.</translation>
    </message>
    <message id="dialog_title_insert_token">
        <source>Insert token</source>
        <translation>Insert token</translation>
    </message>
    <message id="text_insert_token">
        <source>Insert your hardware token into this computer.</source>
        <translation>Insert your hardware token into this computer.</translation>
    </message>
    <message id="dialog_title_select_token_slot">
        <source>Select token slot</source>
        <translation>Select token slot</translation>
    </message>
    <message id="button_select">
        <source>Select</source>
        <translation>Select</translation>
    </message>
</context>
</TS>

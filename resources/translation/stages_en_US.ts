<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="tab_button_connect">
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message id="tab_button_saved_device_data">
        <source>Device history</source>
        <translation>Device history</translation>
    </message>
    <message id="screen_title_interface_selection">
        <source>Select interface</source>
        <translation>Select interface</translation>
    </message>
    <message id="screen_title_history_select_device">
        <source>Select device</source>
        <translation>Select device</translation>
    </message>
    <message id="screen_title_device_status">
        <source>Device status</source>
        <translation>Device status</translation>
    </message>
    <message id="screen_title_firmware_update">
        <source>Firmware update</source>
        <translation>Firmware update</translation>
    </message>
    <message id="tool_button_disconnect">
        <source>Disconnect</source>
        <translation>Disconnect</translation>
    </message>
    <message id="dialog_title_connection_error">
        <source>Failed to connect</source>
        <translation>Failed to connect</translation>
    </message>
    <message id="text_connection_failed">
        <source>Connecting to device has failed. Move closer and try again.</source>
        <translation>Connecting to device has failed. Move closer and try again.</translation>
    </message>
    <message id="dialog_title_connection_cancelled">
        <source>Connection cancelled</source>
        <translation>Connection cancelled</translation>
    </message>
    <message id="text_connection_cancelled">
        <source>The connection was cancelled and the device's session has been closed.</source>
        <translation>The connection was cancelled and the device's session has been closed.</translation>
    </message>
</context>
</TS>

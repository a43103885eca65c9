<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="tab_button_connect">
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message id="tab_button_saved_device_data">
        <source>Device history</source>
        <translation>Geräteverlauf</translation>
    </message>
    <message id="screen_title_interface_selection">
        <source>Select interface</source>
        <translation>Schnittstelle wählen</translation>
    </message>
    <message id="screen_title_history_select_device">
        <source>Select device</source>
        <translation>Gerät wählen</translation>
    </message>
    <message id="screen_title_device_status">
        <source>Device status</source>
        <translation>Gerätestatus</translation>
    </message>
    <message id="screen_title_firmware_update">
        <source>Firmware update</source>
        <translation>Firmware-Update</translation>
    </message>
    <message id="tool_button_disconnect">
        <source>Disconnect</source>
        <translation>Trennen</translation>
    </message>
    <message id="dialog_title_connection_error">
        <source>Failed to connect</source>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
    <message id="text_connection_failed">
        <source>Connecting to device has failed. Move closer and try again.</source>
        <translation>Die Verbindung zum Gerät ist fehlgeschlagen. Gehen Sie näher heran und versuchen Sie es erneut.</translation>
    </message>
    <message id="dialog_title_connection_cancelled">
        <source>Connection cancelled</source>
        <translation>Verbindung abgebrochen</translation>
    </message>
    <message id="text_connection_cancelled">
        <source>The connection was cancelled and the device's session has been closed.</source>
        <translation>Die Verbindung wurde abgebrochen und die Sitzung am Gerät beendet.</translation>
    </message>
</context>
</TS>

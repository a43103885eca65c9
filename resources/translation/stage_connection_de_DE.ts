<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="screen_title_connection_manager">
        <source>Connection manager</source>
        <translation>Verbindungsmanager</translation>
    </message>
    <message id="tool_button_settings">
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message id="tool_button_scan">
        <source>Scan</source>
        <translation>Suchen</translation>
    </message>
    <message id="tool_button_add">
        <source>Add</source>
        <translation>Hinzufügen</translation>
    </message>
    <message id="tool_button_connect">
        <source>Connect</source>
        <translation>Verbinden</translation>
    </message>
    <message id="dialog_title_press_pairing_button">
        <source>Press the pairing button</source>
        <translation>Kopplungstaste drücken</translation>
    </message>
    <message id="text_press_pairing_button">
        <source>Press the pairing button on the device.</source>
        <translation>Drücken Sie die Kopplungstaste am Gerät.</translation>
    </message>
    <message id="dialog_title_insert_token">
        <source>Insert token</source>
        <translation>Token einstecken</translation>
    </message>
    <message id="text_insert_token">
        <source>Insert your hardware token into this computer.</source>
        <translation>Stecken Sie Ihren Hardware-Token in diesen Computer.</translation>
    </message>
    <message id="dialog_title_select_token_slot">
        <source>Select token slot</source>
        <translation>Token-Platz wählen</translation>
    </message>
    <message id="button_select">
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
</context>
</TS>

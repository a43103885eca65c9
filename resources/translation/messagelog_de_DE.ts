<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="label_device_name">
        <source>Device name:</source>
        <translation>Gerätename:</translation>
    </message>
    <message id="lable_device_type">
        <source>Device Type:</source>
        <translation>Gerätetyp:</translation>
    </message>
    <message id="label_serial_number">
        <source>Serial number:</source>
        <translation>Seriennummer:</translation>
    </message>
    <message id="label_operating_time">
        <source>Time of operation:</source>
        <translation>Betriebszeit:</translation>
    </message>
    <message id="label_system_time">
        <source>System time:</source>
        <translation>Systemzeit:</translation>
    </message>
    <message id="label_event">
        <source>Event</source>
        <translation>Ereignis</translation>
    </message>
    <message id="label_state_set">
        <source>State set</source>
        <translation>Zustand gesetzt</translation>
    </message>
    <message id="label_state_cleared">
        <source>State reset</source>
        <translation>Zustand zurückgesetzt</translation>
    </message>
    <message id="label_message_type_critical_error">
        <source>Critical Error</source>
        <translation>Kritischer Fehler</translation>
    </message>
    <message id="label_message_type_simple_error">
        <source>Simple Error</source>
        <translation>Einfacher Fehler</translation>
    </message>
    <message id="label_message_type_warning">
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message id="label_message_type_information">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="title_message_log_export">
        <source>Tolvane - Message log</source>
        <translation>Tolvane - Meldelogbuch</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="label_device_name">
        <source>Device name:</source>
        <translation>Device name:</translation>
    </message>
    <message id="lable_device_type">
        <source>Device Type:</source>
        <translation>Device Type:</translation>
    </message>
    <message id="label_serial_number">
        <source>Serial number:</source>
        <translation>Serial number:</translation>
    </message>
    <message id="label_operating_time">
        <source>Time of operation:</source>
        <translation>Time of operation:</translation>
    </message>
    <message id="label_system_time">
        <source>System time:</source>
        <translation>System time:</translation>
    </message>
    <message id="label_event">
        <source>Event</source>
        <translation>Event</translation>
    </message>
    <message id="label_state_set">
        <source>State set</source>
        <translation>State set</translation>
    </message>
    <message id="label_state_cleared">
        <source>State reset</source>
        <translation>State reset</translation>
    </message>
    <message id="label_message_type_critical_error">
        <source>Critical Error</source>
        <translation>Critical Error</translation>
    </message>
    <message id="label_message_type_simple_error">
        <source>Simple Error</source>
        <translation>Simple Error</translation>
    </message>
    <message id="label_message_type_warning">
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message id="label_message_type_information">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="title_message_log_export">
        <source>Tolvane - Message log</source>
        <translation>Tolvane - Message log</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="title_message_log">
        <source>Message log</source>
        <translation>Message log</translation>
    </message>
    <message id="title_audit_log">
        <source>Audit Log</source>
        <translation>Audit Log</translation>
    </message>
    <message id="toolbutton_update">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="toolbutton_export">
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message id="short_now">
        <source>Now</source>
        <translation>Now</translation>
    </message>
    <message id="label_device_reset">
        <source>Device restart</source>
        <translation>Device restart</translation>
    </message>
    <message id="dialog_title_message_explanation">
        <source>Message details</source>
        <translation>Message details</translation>
    </message>
    <message id="text_message_log_exported">
        <source>Message log exported to %1</source>
        <translation>Message log exported to %1</translation>
    </message>
    <message id="text_message_log_export_failed">
        <source>The message log could not be exported to %1</source>
        <translation>The message log could not be exported to %1</translation>
    </message>
</context>
</TS>

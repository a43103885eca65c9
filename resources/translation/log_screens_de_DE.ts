<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="title_message_log">
        <source>Message log</source>
        <translation>Meldungsprotokoll</translation>
    </message>
    <message id="title_audit_log">
        <source>Audit Log</source>
        <translation>Audit-Protokoll</translation>
    </message>
    <message id="toolbutton_update">
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message id="toolbutton_export">
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message id="short_now">
        <source>Now</source>
        <translation>Jetzt</translation>
    </message>
    <message id="label_device_reset">
        <source>Device restart</source>
        <translation>Geräteneustart</translation>
    </message>
    <message id="dialog_title_message_explanation">
        <source>Message details</source>
        <translation>Meldungsdetails</translation>
    </message>
    <message id="text_message_log_exported">
        <source>Message log exported to %1</source>
        <translation>Meldungsprotokoll exportiert nach %1</translation>
    </message>
    <message id="text_message_log_export_failed">
        <source>The message log could not be exported to %1</source>
        <translation>Das Meldungsprotokoll konnte nicht nach %1 exportiert werden</translation>
    </message>
</context>
</TS>

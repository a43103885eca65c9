<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="dialog_title_confirm_device_repair">
        <source>Confirm device repair</source>
        <translation>Confirm device repair</translation>
    </message>
    <message id="text_confirm_device_repair">
        <source>Confirm only when the device has been repaired and the cause of its failure has been removed.&lt;br&gt;&lt;br&gt;The device then leaves its failure state.</source>
        <translation>Confirm only when the device has been repaired and the cause of its failure has been removed.&lt;br&gt;&lt;br&gt;The device then leaves its failure state.</translation>
    </message>
    <message id="button_confirm">
        <source>Confirm</source>
        <translation>Confirm</translation>
    </message>
</context>
</TS>

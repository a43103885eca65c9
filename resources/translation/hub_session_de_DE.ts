<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="dialog_title_confirm_device_repair">
        <source>Confirm device repair</source>
        <translation>Gerätereparatur bestätigen</translation>
    </message>
    <message id="text_confirm_device_repair">
        <source>Confirm only when the device has been repaired and the cause of its failure has been removed.&lt;br&gt;&lt;br&gt;The device then leaves its failure state.</source>
        <translation>Bestätigen Sie nur, wenn das Gerät repariert und die Ursache seines Ausfalls beseitigt wurde.&lt;br&gt;&lt;br&gt;Das Gerät verlässt dann seinen Fehlerzustand.</translation>
    </message>
    <message id="button_confirm">
        <source>Confirm</source>
        <translation>Bestätigen</translation>
    </message>
</context>
</TS>

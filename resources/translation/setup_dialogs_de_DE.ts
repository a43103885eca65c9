<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="dialog_title_edit_uv_ir">
        <source>Select between UV and IR channel</source>
        <translation>Zwischen UV- und IR-Kanal wählen</translation>
    </message>
    <message id="button_ultra_violet">
        <source>UV</source>
        <translation>UV</translation>
    </message>
    <message id="button_infra_red">
        <source>IR</source>
        <translation>IR</translation>
    </message>
    <message id="dialog_title_edit_filter">
        <source>Select filter</source>
        <translation>Filter wählen</translation>
    </message>
    <message id="dialog_title_edit_ffdt">
        <source>Change FFDT</source>
        <translation>FFDT ändern</translation>
    </message>
    <message id="text_ffdt_setup">
        <source>FFDT setup</source>
        <translation>FFDT-Einstellung</translation>
    </message>
    <message id="text_configure_ffdt">
        <source>Before you proceed, make sure the configured &lt;a href="ffdt"&gt;FFDT&lt;/a&gt; meets applicable local standards and regulations.</source>
        <translation>Stellen Sie vor dem Fortfahren sicher, dass die eingestellte &lt;a href="ffdt"&gt;FFDT&lt;/a&gt; den geltenden örtlichen Normen und Vorschriften entspricht.</translation>
    </message>
</context>
</TS>

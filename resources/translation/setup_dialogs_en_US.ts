<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="dialog_title_edit_uv_ir">
        <source>Select between UV and IR channel</source>
        <translation>Select between UV and IR channel</translation>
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
        <translation>Select filter</translation>
    </message>
    <message id="dialog_title_edit_ffdt">
        <source>Change FFDT</source>
        <translation>Change FFDT</translation>
    </message>
    <message id="text_ffdt_setup">
        <source>FFDT setup</source>
        <translation>FFDT setup</translation>
    </message>
    <message id="text_configure_ffdt">
        <source>Before you proceed, make sure the configured &lt;a href="ffdt"&gt;FFDT&lt;/a&gt; meets applicable local standards and regulations.</source>
        <translation>Before you proceed, make sure the configured &lt;a href="ffdt"&gt;FFDT&lt;/a&gt; meets applicable local standards and regulations.</translation>
    </message>
</context>
</TS>

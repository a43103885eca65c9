<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="tool_button_edit">
        <source>Edit</source>
        <translation>Edit</translation>
    </message>
    <message id="tool_button_unlock">
        <source>Unlock</source>
        <translation>Unlock</translation>
    </message>
    <message id="tool_button_run">
        <source>Run</source>
        <translation>Run</translation>
    </message>
    <message id="tool_button_enter">
        <source>Enter</source>
        <translation>Enter</translation>
    </message>
</context>
</TS>

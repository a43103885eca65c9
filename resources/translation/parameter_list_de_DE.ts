<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="tool_button_edit">
        <source>Edit</source>
        <translation>Bearbeiten</translation>
    </message>
    <message id="tool_button_unlock">
        <source>Unlock</source>
        <translation>Entsperren</translation>
    </message>
    <message id="tool_button_run">
        <source>Run</source>
        <translation>Ausführen</translation>
    </message>
    <message id="tool_button_enter">
        <source>Enter</source>
        <translation>Eingabe</translation>
    </message>
</context>
</TS>

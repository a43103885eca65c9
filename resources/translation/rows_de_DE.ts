<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="label_empty_list">
        <source>Empty</source>
        <translation>Leer</translation>
    </message>
    <message id="short_serial_number">
        <source>S/N:</source>
        <translation>S/N:</translation>
    </message>
    <message id="tool_button_select">
        <source>Select</source>
        <translation>Auswählen</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="label_empty_list">
        <source>Empty</source>
        <translation>Empty</translation>
    </message>
    <message id="short_serial_number">
        <source>S/N:</source>
        <translation>S/N:</translation>
    </message>
    <message id="tool_button_select">
        <source>Select</source>
        <translation>Select</translation>
    </message>
</context>
</TS>

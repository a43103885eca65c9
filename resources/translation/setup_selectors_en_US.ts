<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="label_suffix_time_seconds">
        <source> Sec</source>
        <translation> Sec</translation>
    </message>
    <message id="tool_button_range_a">
        <source>Range A</source>
        <translation>Range A</translation>
    </message>
    <message id="tool_button_range_b">
        <source>Range B</source>
        <translation>Range B</translation>
    </message>
    <message id="tool_button_range_c">
        <source>Range C</source>
        <translation>Range C</translation>
    </message>
    <message id="tool_button_range_d">
        <source>Range D</source>
        <translation>Range D</translation>
    </message>
</context>
</TS>

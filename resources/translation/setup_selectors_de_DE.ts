<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="label_suffix_time_seconds">
        <source> Sec</source>
        <translation> s</translation>
    </message>
    <message id="tool_button_range_a">
        <source>Range A</source>
        <translation>Bereich A</translation>
    </message>
    <message id="tool_button_range_b">
        <source>Range B</source>
        <translation>Bereich B</translation>
    </message>
    <message id="tool_button_range_c">
        <source>Range C</source>
        <translation>Bereich C</translation>
    </message>
    <message id="tool_button_range_d">
        <source>Range D</source>
        <translation>Bereich D</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="title_parameter_report">
        <source>Tolvane - Parameter list</source>
        <translation>Tolvane - Parameter list</translation>
    </message>
    <message id="label_output_none">
        <source>No output</source>
        <translation>No output</translation>
    </message>
    <message id="label_output_rated">
        <source>Evaluated flame signal</source>
        <translation>Evaluated flame signal</translation>
    </message>
    <message id="label_output_raw">
        <source>Unevaluated flame signal</source>
        <translation>Unevaluated flame signal</translation>
    </message>
    <message id="label_output_unknown">
        <source>Unknown</source>
        <translation>Unknown</translation>
    </message>
    <message id="label_enabled">
        <source>enabled</source>
        <translation>enabled</translation>
    </message>
    <message id="label_disabled">
        <source>disabled</source>
        <translation>disabled</translation>
    </message>
</context>
</TS>

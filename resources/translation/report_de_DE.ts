<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="title_parameter_report">
        <source>Tolvane - Parameter list</source>
        <translation>Tolvane - Parameterliste</translation>
    </message>
    <message id="label_output_none">
        <source>No output</source>
        <translation>Kein Ausgang</translation>
    </message>
    <message id="label_output_rated">
        <source>Evaluated flame signal</source>
        <translation>Bewertetes Flammensignal</translation>
    </message>
    <message id="label_output_raw">
        <source>Unevaluated flame signal</source>
        <translation>Unbewertetes Flammensignal</translation>
    </message>
    <message id="label_output_unknown">
        <source>Unknown</source>
        <translation>Unbekannt</translation>
    </message>
    <message id="label_enabled">
        <source>enabled</source>
        <translation>aktiviert</translation>
    </message>
    <message id="label_disabled">
        <source>disabled</source>
        <translation>deaktiviert</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="button_close">
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
    <message id="tool_button_help">
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message id="tool_button_more">
        <source>More</source>
        <translation>Mehr</translation>
    </message>
    <message id="tool_button_hide">
        <source>Hide</source>
        <translation>Ausblenden</translation>
    </message>
    <message id="prefix_filter_number">
        <source>Filter #</source>
        <translation>Filter #</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="button_close">
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message id="tool_button_help">
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message id="tool_button_more">
        <source>More</source>
        <translation>More</translation>
    </message>
    <message id="tool_button_hide">
        <source>Hide</source>
        <translation>Hide</translation>
    </message>
    <message id="prefix_filter_number">
        <source>Filter #</source>
        <translation>Filter #</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="button_ok">
        <source>Ok</source>
        <translation>Ok</translation>
    </message>
    <message id="label_communication_firmware">
        <source>Communication firmware:</source>
        <translation>Communication firmware:</translation>
    </message>
    <message id="label_safety_firmware">
        <source>Safety firmware:</source>
        <translation>Safety firmware:</translation>
    </message>
    <message id="text_select_filter_from_list">
        <source>Select the filter you wish to see the the actual values for</source>
        <translation>Select the filter you wish to see the the actual values for</translation>
    </message>
    <message id="UV:">
        <source>UV:</source>
        <translation>UV:</translation>
    </message>
    <message id="IR:">
        <source>IR:</source>
        <translation>IR:</translation>
    </message>
    <message id="label_min_flame_intensity">
        <source>Minimum flame intensity</source>
        <translation>Minimum flame intensity</translation>
    </message>
    <message id="label_i_intensity">
        <source>IR intensity</source>
        <translation>IR intensity</translation>
    </message>
    <message id="label_u_intensity">
        <source>UV intensity</source>
        <translation>UV intensity</translation>
    </message>
    <message id="label_max_backlight_intensity">
        <source>Maximum backlight intensity</source>
        <translation>Maximum backlight intensity</translation>
    </message>
    <message id="label_calculated_distance">
        <source>Calculated distance</source>
        <translation>Calculated distance</translation>
    </message>
    <message id="label_i_distance">
        <source>IR intensity distance</source>
        <translation>IR intensity distance</translation>
    </message>
    <message id="label_u_distance">
        <source>UV intensity distance</source>
        <translation>UV intensity distance</translation>
    </message>
</context>
</TS>

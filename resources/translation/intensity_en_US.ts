<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="label_minimum">
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message id="label_good">
        <source>Good</source>
        <translation>Good</translation>
    </message>
    <message id="label_maximum">
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message id="label_flame_backlight_ratio">
        <source>Flame light / background radiation</source>
        <translation>Flame light / background radiation</translation>
    </message>
    <message id="label_flame_intensity">
        <source>Flame light intensity</source>
        <translation>Flame light intensity</translation>
    </message>
    <message id="label_backlight_intensity">
        <source>Background radiation intensity</source>
        <translation>Background radiation intensity</translation>
    </message>
    <message id="label_demonstration_data">
        <source>Demonstration: invented values, not from the device</source>
        <translation>Demonstration: invented values, not from the device</translation>
    </message>
</context>
</TS>

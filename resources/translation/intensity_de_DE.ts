<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="label_minimum">
        <source>Min</source>
        <translation>Min</translation>
    </message>
    <message id="label_good">
        <source>Good</source>
        <translation>Gut</translation>
    </message>
    <message id="label_maximum">
        <source>Max</source>
        <translation>Max</translation>
    </message>
    <message id="label_flame_backlight_ratio">
        <source>Flame light / background radiation</source>
        <translation>Flammenlicht / Hintergrundstrahlung</translation>
    </message>
    <message id="label_flame_intensity">
        <source>Flame light intensity</source>
        <translation>Flammenlichtintensität</translation>
    </message>
    <message id="label_backlight_intensity">
        <source>Background radiation intensity</source>
        <translation>Intensität der Hintergrundstrahlung</translation>
    </message>
    <message id="label_demonstration_data">
        <source>Demonstration: invented values, not from the device</source>
        <translation>Vorführung: erfundene Werte, nicht vom Gerät</translation>
    </message>
</context>
</TS>

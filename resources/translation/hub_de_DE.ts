<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="tab_button_setup">
        <source>Setup</source>
        <translation>Einrichtung</translation>
    </message>
    <message id="tab_button_status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="tab_button_data_visualization">
        <source>Visualize</source>
        <translation>Visualisieren</translation>
    </message>
    <message id="tab_button_device_maintenance">
        <source>Maintenance</source>
        <translation>Wartung</translation>
    </message>
    <message id="screen_title_setup_start">
        <source>Device Setup</source>
        <translation>Geräteeinrichtung</translation>
    </message>
    <message id="screen_title_visualize_data">
        <source>Visualize Data</source>
        <translation>Daten visualisieren</translation>
    </message>
    <message id="screen_title_maintenance">
        <source>Maintenance</source>
        <translation>Wartung</translation>
    </message>
    <message id="button_transmit">
        <source>Transmit</source>
        <translation>Übertragen</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="tab_button_setup">
        <source>Setup</source>
        <translation>Setup</translation>
    </message>
    <message id="tab_button_status">
        <source>Status</source>
        <translation>Status</translation>
    </message>
    <message id="tab_button_data_visualization">
        <source>Visualize</source>
        <translation>Visualize</translation>
    </message>
    <message id="tab_button_device_maintenance">
        <source>Maintenance</source>
        <translation>Maintenance</translation>
    </message>
    <message id="screen_title_setup_start">
        <source>Device Setup</source>
        <translation>Device Setup</translation>
    </message>
    <message id="screen_title_visualize_data">
        <source>Visualize Data</source>
        <translation>Visualize Data</translation>
    </message>
    <message id="screen_title_maintenance">
        <source>Maintenance</source>
        <translation>Maintenance</translation>
    </message>
    <message id="button_transmit">
        <source>Transmit</source>
        <translation>Transmit</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="button_setup_automatic">
        <source>Auto Learn</source>
        <translation>Auto Learn</translation>
    </message>
    <message id="button_setup_expert">
        <source>Manual setup</source>
        <translation>Manual setup</translation>
    </message>
    <message id="button_setup_import_export">
        <source>Import / export</source>
        <translation>Import / export</translation>
    </message>
    <message id="label_connect_usb_for_admin">
        <source>Connect via USB to enable &apos;Admin&apos; login.</source>
        <translation>Connect via USB to enable &apos;Admin&apos; login.</translation>
    </message>
    <message id="label_setup_not_started">
        <source>The setup could not be started. Go back and try again.</source>
        <translation>The setup could not be started. Go back and try again.</translation>
    </message>
    <message id="screen_title_expert_setup">
        <source>Manual setup</source>
        <translation>Manual setup</translation>
    </message>
    <message id="screen_title_device_settings_expert">
        <source>Expert settings</source>
        <translation>Expert settings</translation>
    </message>
    <message id="label_range_independet_settings">
        <source>Range independent settings:</source>
        <translation>Range independent settings:</translation>
    </message>
    <message id="label_per_range_settings">
        <source>Per range settings:</source>
        <translation>Per range settings:</translation>
    </message>
    <message id="label_thresholds">
        <source>Thresholds:</source>
        <translation>Thresholds:</translation>
    </message>
    <message id="label_filters">
        <source>Filters:</source>
        <translation>Filters:</translation>
    </message>
    <message id="label_switch_on_settings">
        <source>Switch-on settings:</source>
        <translation>Switch-on settings:</translation>
    </message>
    <message id="dialog_title_reset_default_settings">
        <source>Reset to defaults settings</source>
        <translation>Reset to defaults settings</translation>
    </message>
    <message id="label_expert_setup_read_failed">
        <source>The settings could not be read from the device. Close the setup and try again.</source>
        <translation>The settings could not be read from the device. Close the setup and try again.</translation>
    </message>
</context>
</TS>

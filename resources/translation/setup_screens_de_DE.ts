<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="button_setup_automatic">
        <source>Auto Learn</source>
        <translation>Automatisches Einlernen</translation>
    </message>
    <message id="button_setup_expert">
        <source>Manual setup</source>
        <translation>Manuelle Einrichtung</translation>
    </message>
    <message id="button_setup_import_export">
        <source>Import / export</source>
        <translation>Import / Export</translation>
    </message>
    <message id="label_connect_usb_for_admin">
        <source>Connect via USB to enable &apos;Admin&apos; login.</source>
        <translation>Für &apos;Admin&apos;-Anmeldung per USB verbinden.</translation>
    </message>
    <message id="label_setup_not_started">
        <source>The setup could not be started. Go back and try again.</source>
        <translation>Die Einrichtung konnte nicht gestartet werden. Gehen Sie zurück und versuchen Sie es erneut.</translation>
    </message>
    <message id="screen_title_expert_setup">
        <source>Manual setup</source>
        <translation>Manuelle Einrichtung</translation>
    </message>
    <message id="screen_title_device_settings_expert">
        <source>Expert settings</source>
        <translation>Experteneinstellungen</translation>
    </message>
    <message id="label_range_independet_settings">
        <source>Range independent settings:</source>
        <translation>Bereichsunabhängige Einstellungen:</translation>
    </message>
    <message id="label_per_range_settings">
        <source>Per range settings:</source>
        <translation>Einstellungen je Bereich:</translation>
    </message>
    <message id="label_thresholds">
        <source>Thresholds:</source>
        <translation>Schwellen:</translation>
    </message>
    <message id="label_filters">
        <source>Filters:</source>
        <translation>Filter:</translation>
    </message>
    <message id="label_switch_on_settings">
        <source>Switch-on settings:</source>
        <translation>Einschalteinstellungen:</translation>
    </message>
    <message id="dialog_title_reset_default_settings">
        <source>Reset to defaults settings</source>
        <translation>Auf Standardeinstellungen zurücksetzen</translation>
    </message>
    <message id="label_expert_setup_read_failed">
        <source>The settings could not be read from the device. Close the setup and try again.</source>
        <translation>Die Einstellungen konnten nicht aus dem Gerät gelesen werden. Schließen Sie die Einrichtung und versuchen Sie es erneut.</translation>
    </message>
</context>
</TS>

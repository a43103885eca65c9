<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="screen_title_settings_source">
        <source>Select a source</source>
        <translation>Quelle auswählen</translation>
    </message>
    <message id="screen_title_select_transmision_data">
        <source>Transmit data</source>
        <translation>Daten übertragen</translation>
    </message>
    <message id="screen_subtitle_save_config">
        <source>Save configuration</source>
        <translation>Konfiguration speichern</translation>
    </message>
    <message id="button_setup_export_settings">
        <source>Export settings</source>
        <translation>Einstellungen exportieren</translation>
    </message>
    <message id="button_setup_import_settings">
        <source>Import settings</source>
        <translation>Einstellungen importieren</translation>
    </message>
    <message id="dialog_title_select_settings_to_save">
        <source>Settings to export</source>
        <translation>Zu exportierende Einstellungen</translation>
    </message>
    <message id="button_export_safety_settings">
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message id="tool_button_select_all">
        <source>All</source>
        <translation>Alle</translation>
    </message>
    <message id="tool_button_select_none">
        <source>None</source>
        <translation>Keine</translation>
    </message>
    <message id="label_parameter_set_comment">
        <source>Name of the parameter set:</source>
        <translation>Name des Parametersatzes:</translation>
    </message>
    <message id="label_settings_range_independent">
        <source>Range-independent settings</source>
        <translation>Bereichsunabhängige Einstellungen</translation>
    </message>
    <message id="label_settings_range_a">
        <source>Settings of range A</source>
        <translation>Einstellungen von Bereich A</translation>
    </message>
    <message id="label_settings_range_b">
        <source>Settings of range B</source>
        <translation>Einstellungen von Bereich B</translation>
    </message>
    <message id="label_settings_range_c">
        <source>Settings of range C</source>
        <translation>Einstellungen von Bereich C</translation>
    </message>
    <message id="label_settings_range_d">
        <source>Settings of range D</source>
        <translation>Einstellungen von Bereich D</translation>
    </message>
    <message id="label_bus_settings">
        <source>Bus settings</source>
        <translation>Bus-Einstellungen</translation>
    </message>
    <message id="label_current_output_settings">
        <source>Current output settings</source>
        <translation>Einstellungen der Stromausgänge</translation>
    </message>
    <message id="label_export_measurements">
        <source>Measurements</source>
        <translation>Messungen</translation>
    </message>
    <message id="label_generate_report">
        <source>Create a PDF report</source>
        <translation>PDF-Bericht erstellen</translation>
    </message>
    <message id="text_writing_progress">
        <source>Writing the parameters</source>
        <translation>Parameter werden geschrieben</translation>
    </message>
    <message id="text_validating_parameters">
        <source>Reading the parameters back</source>
        <translation>Parameter werden zurückgelesen</translation>
    </message>
    <message id="label_checksum_parameters_sent">
        <source>Checksum of the sent parameters</source>
        <translation>Prüfsumme der gesendeten Parameter</translation>
    </message>
    <message id="label_checksum_parameters_received">
        <source>Checksum of the parameters read back</source>
        <translation>Prüfsumme der zurückgelesenen Parameter</translation>
    </message>
    <message id="info_text_compare_checksums">
        <source>Compare the two checksums. Press OK only when they are equal; otherwise press Not OK and write the settings again.</source>
        <translation>Vergleichen Sie die beiden Prüfsummen. Drücken Sie OK nur, wenn sie gleich sind; sonst drücken Sie Nicht OK und schreiben die Einstellungen erneut.</translation>
    </message>
    <message id="text_checksums_differ">
        <source>The checksums differ: the device does not hold the sent parameters.</source>
        <translation>Die Prüfsummen unterscheiden sich: Das Gerät enthält nicht die gesendeten Parameter.</translation>
    </message>
    <message id="button_not_ok">
        <source>Not OK</source>
        <translation>Nicht OK</translation>
    </message>
    <message id="dialog_title_functional_validation">
        <source>Functional validation</source>
        <translation>Funktionsprüfung</translation>
    </message>
    <message id="button_accept">
        <source>Accept</source>
        <translation>Akzeptieren</translation>
    </message>
    <message id="info_text_functional_validation">
        <source>The new settings are stored in the device.&lt;br&gt;&lt;br&gt;&lt;b&gt;Check the function of the flame monitor on the burner before it goes back into operation.&lt;/b&gt;</source>
        <translation>Die neuen Einstellungen sind im Gerät gespeichert.&lt;br&gt;&lt;br&gt;&lt;b&gt;Prüfen Sie die Funktion des Flammenwächters am Brenner, bevor er wieder in Betrieb geht.&lt;/b&gt;</translation>
    </message>
    <message id="text_parameter_transfer_failed">
        <source>Failed to transfer parameters</source>
        <translation>Übertragung der Parameter fehlgeschlagen</translation>
    </message>
    <message id="text_parameter_transfer_failed_explanation">
        <source>A communication error occured during transfer. Close this dialog and try again.</source>
        <translation>Bei der Übertragung ist ein Kommunikationsfehler aufgetreten. Schließen Sie diesen Dialog und versuchen Sie es erneut.</translation>
    </message>
</context>
</TS>

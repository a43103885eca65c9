<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="screen_title_settings_source">
        <source>Select a source</source>
        <translation>Select a source</translation>
    </message>
    <message id="screen_title_select_transmision_data">
        <source>Transmit data</source>
        <translation>Transmit data</translation>
    </message>
    <message id="screen_subtitle_save_config">
        <source>Save configuration</source>
        <translation>Save configuration</translation>
    </message>
    <message id="button_setup_export_settings">
        <source>Export settings</source>
        <translation>Export settings</translation>
    </message>
    <message id="button_setup_import_settings">
        <source>Import settings</source>
        <translation>Import settings</translation>
    </message>
    <message id="dialog_title_select_settings_to_save">
        <source>Settings to export</source>
        <translation>Settings to export</translation>
    </message>
    <message id="button_export_safety_settings">
        <source>Export</source>
        <translation>Export</translation>
    </message>
    <message id="tool_button_select_all">
        <source>All</source>
        <translation>All</translation>
    </message>
    <message id="tool_button_select_none">
        <source>None</source>
        <translation>None</translation>
    </message>
    <message id="label_parameter_set_comment">
        <source>Name of the parameter set:</source>
        <translation>Name of the parameter set:</translation>
    </message>
    <message id="label_settings_range_independent">
        <source>Range-independent settings</source>
        <translation>Range-independent settings</translation>
    </message>
    <message id="label_settings_range_a">
        <source>Settings of range A</source>
        <translation>Settings of range A</translation>
    </message>
    <message id="label_settings_range_b">
        <source>Settings of range B</source>
        <translation>Settings of range B</translation>
    </message>
    <message id="label_settings_range_c">
        <source>Settings of range C</source>
        <translation>Settings of range C</translation>
    </message>
    <message id="label_settings_range_d">
        <source>Settings of range D</source>
        <translation>Settings of range D</translation>
    </message>
    <message id="label_bus_settings">
        <source>Bus settings</source>
        <translation>Bus settings</translation>
    </message>
    <message id="label_current_output_settings">
        <source>Current output settings</source>
        <translation>Current output settings</translation>
    </message>
    <message id="label_export_measurements">
        <source>Measurements</source>
        <translation>Measurements</translation>
    </message>
    <message id="label_generate_report">
        <source>Create a PDF report</source>
        <translation>Create a PDF report</translation>
    </message>
    <message id="text_writing_progress">
        <source>Writing the parameters</source>
        <translation>Writing the parameters</translation>
    </message>
    <message id="text_validating_parameters">
        <source>Reading the parameters back</source>
        <translation>Reading the parameters back</translation>
    </message>
    <message id="label_checksum_parameters_sent">
        <source>Checksum of the sent parameters</source>
        <translation>Checksum of the sent parameters</translation>
    </message>
    <message id="label_checksum_parameters_received">
        <source>Checksum of the parameters read back</source>
        <translation>Checksum of the parameters read back</translation>
    </message>
    <message id="info_text_compare_checksums">
        <source>Compare the two checksums. Press OK only when they are equal; otherwise press Not OK and write the settings again.</source>
        <translation>Compare the two checksums. Press OK only when they are equal; otherwise press Not OK and write the settings again.</translation>
    </message>
    <message id="text_checksums_differ">
        <source>The checksums differ: the device does not hold the sent parameters.</source>
        <translation>The checksums differ: the device does not hold the sent parameters.</translation>
    </message>
    <message id="button_not_ok">
        <source>Not OK</source>
        <translation>Not OK</translation>
    </message>
    <message id="dialog_title_functional_validation">
        <source>Functional validation</source>
        <translation>Functional validation</translation>
    </message>
    <message id="button_accept">
        <source>Accept</source>
        <translation>Accept</translation>
    </message>
    <message id="info_text_functional_validation">
        <source>The new settings are stored in the device.&lt;br&gt;&lt;br&gt;&lt;b&gt;Check the function of the flame monitor on the burner before it goes back into operation.&lt;/b&gt;</source>
        <translation>The new settings are stored in the device.&lt;br&gt;&lt;br&gt;&lt;b&gt;Check the function of the flame monitor on the burner before it goes back into operation.&lt;/b&gt;</translation>
    </message>
    <message id="text_parameter_transfer_failed">
        <source>Failed to transfer parameters</source>
        <translation>Failed to transfer parameters</translation>
    </message>
    <message id="text_parameter_transfer_failed_explanation">
        <source>A communication error occured during transfer. Close this dialog and try again.</source>
        <translation>A communication error occured during transfer. Close this dialog and try again.</translation>
    </message>
</context>
</TS>

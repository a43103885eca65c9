<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="button_improve_device_adjustment">
        <source>Improve Tolvane alignment</source>
        <translation>Improve Tolvane alignment</translation>
    </message>
    <message id="button_set_ffdt">
        <source>Set FFDT</source>
        <translation>Set FFDT</translation>
    </message>
    <message id="button_record_intensitiy_data">
        <source>Record flame and extraneous light data</source>
        <translation>Record flame and extraneous light data</translation>
    </message>
    <message id="button_gather_autolearn_data">
        <source>Get AutoLearn BaseData</source>
        <translation>Get AutoLearn BaseData</translation>
    </message>
    <message id="button_select_filter">
        <source>Set most suitable filter for your applicaton</source>
        <translation>Set most suitable filter for your applicaton</translation>
    </message>
    <message id="button_select_ui_weight">
        <source>Weight whether you prefer U or I signal</source>
        <translation>Weight whether you prefer U or I signal</translation>
    </message>
    <message id="button_select_flame_off_thresholds">
        <source>Define shut down thresholds</source>
        <translation>Define shut down thresholds</translation>
    </message>
    <message id="button_select_flame_on_thresholds">
        <source>Optimize flame on thresholds</source>
        <translation>Optimize flame on thresholds</translation>
    </message>
    <message id="button_setup_output">
        <source>Setup current output</source>
        <translation>Setup current output</translation>
    </message>
    <message id="button_finish_manual_setup">
        <source>Finish setup</source>
        <translation>Finish setup</translation>
    </message>
    <message id="button_write_settings">
        <source>Write Settings</source>
        <translation>Write Settings</translation>
    </message>
</context>
</TS>

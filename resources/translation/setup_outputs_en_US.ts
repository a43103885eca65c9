<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="label_signal_range">
        <source>Signal range:</source>
        <translation>Signal range:</translation>
    </message>
    <message id="label_current_milli_amps" numerus="yes">
        <source>%n mA</source>
        <translation>
            <numerusform>%n mA</numerusform>
            <numerusform>%n mA</numerusform>
        </translation>
    </message>
    <message id="label_error_current">
        <source>Error current:</source>
        <translation>Error current:</translation>
    </message>
    <message id="label_warning_no_error_current">
        <source>Warning: The current output will not signal any error cases!</source>
        <translation>Warning: The current output will not signal any error cases!</translation>
    </message>
    <message id="dialog_title_thresholds">
        <source>Set intensity thresholds</source>
        <translation>Set intensity thresholds</translation>
    </message>
    <message id="title_set_block_thresholds">
        <source>Set block thresholds</source>
        <translation>Set block thresholds</translation>
    </message>
    <message id="dialog_title_record_start_up">
        <source>Record flame-on intensity</source>
        <translation>Record flame-on intensity</translation>
    </message>
    <message id="label_suggested_threshold">
        <source>Suggested Threshold</source>
        <translation>Suggested Threshold</translation>
    </message>
    <message id="label_line_threshold">
        <source>Threshold</source>
        <translation>Threshold</translation>
    </message>
    <message id="label_threshold_value">
        <source>Threshold:</source>
        <translation>Threshold:</translation>
    </message>
    <message id="info_text_settings_quality_good">
        <source>The quality of the settings is good!</source>
        <translation>The quality of the settings is good!</translation>
    </message>
    <message id="info_text_block_threshold">
        <source>The block threshold is given in percent of the intensity threshold!</source>
        <translation>The block threshold is given in percent of the intensity threshold!</translation>
    </message>
    <message id="info_text_start_measurement">
        <source>Press the "Start" button to start the measurement. The chart below will show the recorded flame intensity.</source>
        <translation>Press the "Start" button to start the measurement. The chart below will show the recorded flame intensity.</translation>
    </message>
    <message id="button_stop">
        <source>Stop</source>
        <translation>Stop</translation>
    </message>
    <message id="button_start">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="label_recording_comment">
        <source>Custom name of the recording:</source>
        <translation>Custom name of the recording:</translation>
    </message>
    <message id="placeholder_recording_comment">
        <source>Enter a custom name of the recording here!</source>
        <translation>Enter a custom name of the recording here!</translation>
    </message>
    <message id="label_intensity">
        <source>Intensity</source>
        <translation>Intensity</translation>
    </message>
    <message id="text_block_threshold_outside_slider">
        <source>%1 % lies outside this slider's range of %2 to %3 %. It stays as it is unless you move the slider.</source>
        <translation>%1 % lies outside this slider's range of %2 to %3 %. It stays as it is unless you move the slider.</translation>
    </message>
    <message id="text_threshold_entry_refused">
        <source>Enter a whole number from %1 to %2; the threshold stays as it was.</source>
        <translation>Enter a whole number from %1 to %2; the threshold stays as it was.</translation>
    </message>
</context>
</TS>

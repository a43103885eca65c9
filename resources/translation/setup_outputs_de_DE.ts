<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="label_signal_range">
        <source>Signal range:</source>
        <translation>Signalbereich:</translation>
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
        <translation>Fehlerstrom:</translation>
    </message>
    <message id="label_warning_no_error_current">
        <source>Warning: The current output will not signal any error cases!</source>
        <translation>Warnung: Der Stromausgang meldet keine Fehlerfälle!</translation>
    </message>
    <message id="dialog_title_thresholds">
        <source>Set intensity thresholds</source>
        <translation>Intensitätsschwellen einstellen</translation>
    </message>
    <message id="title_set_block_thresholds">
        <source>Set block thresholds</source>
        <translation>Blockschwellen einstellen</translation>
    </message>
    <message id="dialog_title_record_start_up">
        <source>Record flame-on intensity</source>
        <translation>Intensität beim Flammenstart aufzeichnen</translation>
    </message>
    <message id="label_suggested_threshold">
        <source>Suggested Threshold</source>
        <translation>Vorgeschlagene Schwelle</translation>
    </message>
    <message id="label_line_threshold">
        <source>Threshold</source>
        <translation>Schwelle</translation>
    </message>
    <message id="label_threshold_value">
        <source>Threshold:</source>
        <translation>Schwelle:</translation>
    </message>
    <message id="info_text_settings_quality_good">
        <source>The quality of the settings is good!</source>
        <translation>Die Qualität der Einstellungen ist gut!</translation>
    </message>
    <message id="info_text_block_threshold">
        <source>The block threshold is given in percent of the intensity threshold!</source>
        <translation>Die Blockschwelle wird in Prozent der Intensitätsschwelle angegeben!</translation>
    </message>
    <message id="info_text_start_measurement">
        <source>Press the "Start" button to start the measurement. The chart below will show the recorded flame intensity.</source>
        <translation>Drücken Sie „Start“, um die Messung zu beginnen. Das Diagramm unten zeigt die aufgezeichnete Flammenintensität.</translation>
    </message>
    <message id="button_stop">
        <source>Stop</source>
        <translation>Stopp</translation>
    </message>
    <message id="button_start">
        <source>Start</source>
        <translation>Start</translation>
    </message>
    <message id="label_recording_comment">
        <source>Custom name of the recording:</source>
        <translation>Eigener Name der Aufzeichnung:</translation>
    </message>
    <message id="placeholder_recording_comment">
        <source>Enter a custom name of the recording here!</source>
        <translation>Geben Sie hier einen eigenen Namen für die Aufzeichnung ein!</translation>
    </message>
    <message id="label_intensity">
        <source>Intensity</source>
        <translation>Intensität</translation>
    </message>
    <message id="text_block_threshold_outside_slider">
        <source>%1 % lies outside this slider's range of %2 to %3 %. It stays as it is unless you move the slider.</source>
        <translation>%1 % liegt außerhalb des Bereichs dieses Schiebereglers von %2 bis %3 %. Der Wert bleibt, wie er ist, solange Sie den Schieberegler nicht bewegen.</translation>
    </message>
    <message id="text_threshold_entry_refused">
        <source>Enter a whole number from %1 to %2; the threshold stays as it was.</source>
        <translation>Geben Sie eine ganze Zahl von %1 bis %2 ein; die Schwelle bleibt, wie sie war.</translation>
    </message>
</context>
</TS>

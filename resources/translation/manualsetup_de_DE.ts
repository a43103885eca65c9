<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="button_improve_device_adjustment">
        <source>Improve Tolvane alignment</source>
        <translation>Tolvane-Ausrichtung verbessern</translation>
    </message>
    <message id="button_set_ffdt">
        <source>Set FFDT</source>
        <translation>FFDT einstellen</translation>
    </message>
    <message id="button_record_intensitiy_data">
        <source>Record flame and extraneous light data</source>
        <translation>Flammen- und Fremdlichtdaten aufnehmen</translation>
    </message>
    <message id="button_gather_autolearn_data">
        <source>Get AutoLearn BaseData</source>
        <translation>AutoLearn-Basisdaten holen</translation>
    </message>
    <message id="button_select_filter">
        <source>Set most suitable filter for your applicaton</source>
        <translation>Den für Ihre Anwendung am besten geeigneten Filter einstellen</translation>
    </message>
    <message id="button_select_ui_weight">
        <source>Weight whether you prefer U or I signal</source>
        <translation>Gewichten, ob Sie das U- oder das I-Signal bevorzugen</translation>
    </message>
    <message id="button_select_flame_off_thresholds">
        <source>Define shut down thresholds</source>
        <translation>Abschaltschwellen festlegen</translation>
    </message>
    <message id="button_select_flame_on_thresholds">
        <source>Optimize flame on thresholds</source>
        <translation>Einschaltschwellen optimieren</translation>
    </message>
    <message id="button_setup_output">
        <source>Setup current output</source>
        <translation>Stromausgang einrichten</translation>
    </message>
    <message id="button_finish_manual_setup">
        <source>Finish setup</source>
        <translation>Einrichtung abschließen</translation>
    </message>
    <message id="button_write_settings">
        <source>Write Settings</source>
        <translation>Einstellungen schreiben</translation>
    </message>
</context>
</TS>

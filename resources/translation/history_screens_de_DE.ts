<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="screen_title_history_select_entry">
        <source>Select an entry</source>
        <translation>Eintrag auswählen</translation>
    </message>
    <message id="screen_title_saved_plot_data">
        <source>Saved data plot</source>
        <translation>Gespeicherter Datenplot</translation>
    </message>
    <message id="toolbutton_export_plot">
        <source>Export</source>
        <translation>Exportieren</translation>
    </message>
    <message id="screen_title_saved_parameter">
        <source>Saved device parameters</source>
        <translation>Gespeicherte Geräteparameter</translation>
    </message>
    <message id="screen_title_save_auto_learn_data">
        <source>Saved auto learn data</source>
        <translation>Gespeicherte Lerndaten</translation>
    </message>
    <message id="tool_button_details">
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message id="dialog_title_measurement_details">
        <source>Measurement details</source>
        <translation>Messdetails</translation>
    </message>
</context>
</TS>

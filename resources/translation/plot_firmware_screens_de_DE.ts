<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="text_plot_variable_roles_only">
        <source>'Technician' and 'Safety Expert' only</source>
        <translation>Nur 'Techniker' und 'Sicherheitsexperte'</translation>
    </message>
    <message id="button_plot">
        <source>Plot selected values</source>
        <translation>Ausgewählte Werte darstellen</translation>
    </message>
    <message id="text_select_plot_data">
        <source>Select the values to plot</source>
        <translation>Wählen Sie die darzustellenden Werte</translation>
    </message>
    <message id="text_plot_selection_while_recording">
        <source>A recording is running. Stop it before you choose other values to plot.</source>
        <translation>Eine Aufzeichnung läuft. Beenden Sie sie, bevor Sie andere Werte zur Darstellung wählen.</translation>
    </message>
    <message id="screen_title_data_plot">
        <source>Plot Live Data</source>
        <translation>Live-Daten darstellen</translation>
    </message>
    <message id="dialog_title_save_plot">
        <source>Save plot data?</source>
        <translation>Plotdaten speichern?</translation>
    </message>
    <message id="text_save_recording_first">
        <source>There already is a recoding. Save it before starting a new one?</source>
        <translation>Es gibt bereits eine Aufzeichnung. Möchten Sie sie speichern, bevor eine neue beginnt?</translation>
    </message>
    <message id="text_recording_not_saved">
        <source>The recording could not be saved.</source>
        <translation>Die Aufzeichnung konnte nicht gespeichert werden.</translation>
    </message>
    <message id="text_recording_values_unreadable">
        <source>The recording did not start: the chosen values cannot be read from this device.</source>
        <translation>Die Aufzeichnung wurde nicht gestartet: Die gewählten Werte können von diesem Gerät nicht gelesen werden.</translation>
    </message>
    <message id="text_recording_segments_not_started">
        <source>The recording did not start: the device did not start sending its live values.</source>
        <translation>Die Aufzeichnung wurde nicht gestartet: Das Gerät hat nicht begonnen, seine Live-Werte zu senden.</translation>
    </message>
    <message id="text_recording_measurement_not_started">
        <source>The recording did not start: the device did not start the measurement.</source>
        <translation>Die Aufzeichnung wurde nicht gestartet: Das Gerät hat die Messung nicht gestartet.</translation>
    </message>
    <message id="text_recording_session_ended">
        <source>The recording stopped: the connection to the device has ended.</source>
        <translation>Die Aufzeichnung wurde beendet: Die Verbindung zum Gerät besteht nicht mehr.</translation>
    </message>
    <message id="text_recording_link_not_back">
        <source>The recording stopped: the connection to the device did not come back within %1 s.</source>
        <translation>Die Aufzeichnung wurde beendet: Die Verbindung zum Gerät kam nicht innerhalb von %1 s zurück.</translation>
    </message>
    <message id="text_recording_nothing_selected">
        <source>The recording did not start: no value to record is chosen.</source>
        <translation>Die Aufzeichnung wurde nicht gestartet: Es ist kein Wert zum Aufzeichnen gewählt.</translation>
    </message>
    <message id="text_plot_values_not_current">
        <source>Not current: no new values came from the device.</source>
        <translation>Nicht aktuell: Vom Gerät kommen keine neuen Werte.</translation>
    </message>
    <message id="text_fixed_firmware_update">
        <source>Firmware Update</source>
        <translation>Firmware-Update</translation>
    </message>
    <message id="button_select_update_files">
        <source>Select update files</source>
        <translation>Update-Dateien auswählen</translation>
    </message>
    <message id="button_start_firmware_update">
        <source>Start firmware update</source>
        <translation>Firmware-Update starten</translation>
    </message>
    <message id="text_fixed_communication_firmware">
        <source>Communication firmware</source>
        <translation>Kommunikationsfirmware</translation>
    </message>
    <message id="text_fixed_safety_firmware">
        <source>Safety firmware</source>
        <translation>Sicherheitsfirmware</translation>
    </message>
    <message id="text_upload_bt_firmware">
        <source>Uploading the Bluetooth firmware</source>
        <translation>Bluetooth-Firmware wird übertragen</translation>
    </message>
    <message id="text_wait_ds_update_ready">
        <source>Waiting for the communication processor to be ready for the update</source>
        <translation>Warten, bis der Kommunikationsprozessor für das Update bereit ist</translation>
    </message>
    <message id="text_prepare_ds_firmware_upload">
        <source>Preparing the firmware upload</source>
        <translation>Firmware-Übertragung wird vorbereitet</translation>
    </message>
    <message id="text_upload_ds_firmware">
        <source>Uploading the communication firmware</source>
        <translation>Kommunikationsfirmware wird übertragen</translation>
    </message>
    <message id="text_update_wait_ds_reboot">
        <source>Waiting for the device to restart</source>
        <translation>Warten auf den Neustart des Geräts</translation>
    </message>
    <message id="text_ds_firmware_version">
        <source>Communication firmware version</source>
        <translation>Version der Kommunikationsfirmware</translation>
    </message>
    <message id="button_finish">
        <source>Finish</source>
        <translation>Fertigstellen</translation>
    </message>
    <message id="text_fm_step_first_reset">
        <source>Reset the device.</source>
        <translation>Setzen Sie das Gerät zurück.</translation>
    </message>
    <message id="text_fm_step_connect_fm1">
        <source>Reset the device again and connect USB cable to safety processor #1.</source>
        <translation>Setzen Sie das Gerät erneut zurück und schließen Sie das USB-Kabel an Sicherheitsprozessor #1 an.</translation>
    </message>
    <message id="text_fm_step_preparing_upload">
        <source>Preparing file upload.</source>
        <translation>Dateiübertragung wird vorbereitet.</translation>
    </message>
    <message id="text_fm_step_uploading">
        <source>Uploading update file.</source>
        <translation>Update-Datei wird übertragen.</translation>
    </message>
    <message id="text_fm_step_connect_fm2">
        <source>Connect USB cable to safety processor #2.</source>
        <translation>Schließen Sie das USB-Kabel an Sicherheitsprozessor #2 an.</translation>
    </message>
    <message id="text_fm_step_connect_ds">
        <source>Connect USB cable to communication processor.</source>
        <translation>Schließen Sie das USB-Kabel an den Kommunikationsprozessor an.</translation>
    </message>
    <message id="text_fm_step_third_reset">
        <source>Reset the device again to finish.</source>
        <translation>Setzen Sie das Gerät zum Abschluss erneut zurück.</translation>
    </message>
    <message id="text_fm_step_check">
        <source>The safety processors are now at version %1.</source>
        <translation>Die Sicherheitsprozessoren haben jetzt die Version %1.</translation>
    </message>
    <message id="text_fixed_done">
        <source>Done</source>
        <translation>Fertig</translation>
    </message>
    <message id="text_fm_wrong_processor">
        <source>The USB cable is connected to the wrong safety processor. Connect it to the other one.</source>
        <translation>Das USB-Kabel ist am falschen Sicherheitsprozessor angeschlossen. Schließen Sie es am anderen an.</translation>
    </message>
    <message id="text_fm_processors_differ">
        <source>Only safety processor #1 has received the new firmware: the two safety processors now run different versions. Repeat the safety firmware update.</source>
        <translation>Nur Sicherheitsprozessor #1 hat die neue Firmware erhalten: Die beiden Sicherheitsprozessoren laufen jetzt mit unterschiedlichen Versionen. Wiederholen Sie das Update der Sicherheitsfirmware.</translation>
    </message>
    <message id="text_ds_failed_safety_not_started">
        <source>The communication firmware update did not succeed. The safety firmware update is not started.</source>
        <translation>Das Update der Kommunikationsfirmware ist nicht gelungen. Das Update der Sicherheitsfirmware wird nicht gestartet.</translation>
    </message>
</context>
</TS>

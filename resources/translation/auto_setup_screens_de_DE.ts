<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="button_apply_settings">
        <source>Apply settings</source>
        <translation>Einstellungen übernehmen</translation>
    </message>
    <message id="button_cancel_recording">
        <source>Cancel recording</source>
        <translation>Aufzeichnung abbrechen</translation>
    </message>
    <message id="button_details">
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message id="button_do_not_store_measurement">
        <source>Do not store</source>
        <translation>Nicht speichern</translation>
    </message>
    <message id="button_replace_measurement">
        <source>Replace</source>
        <translation>Ersetzen</translation>
    </message>
    <message id="button_select_measurement">
        <source>Select measurement and continue</source>
        <translation>Messung wählen und weiter</translation>
    </message>
    <message id="button_select_previous_measurement">
        <source>Select previous measurement</source>
        <translation>Frühere Messung wählen</translation>
    </message>
    <message id="button_start_backlight_measurement">
        <source>Record background radiation data</source>
        <translation>Hintergrundstrahlung aufzeichnen</translation>
    </message>
    <message id="button_start_flame_measurement">
        <source>Record flame data</source>
        <translation>Flammendaten aufzeichnen</translation>
    </message>
    <message id="button_start_only_backlight_measurement">
        <source>Measure background radiation only</source>
        <translation>Nur Hintergrundstrahlung messen</translation>
    </message>
    <message id="button_start_only_flame_measurement">
        <source>Measure flame only</source>
        <translation>Nur Flamme messen</translation>
    </message>
    <message id="button_start_with_backlight_measurement">
        <source>Start with background radiation measurement</source>
        <translation>Mit Messung der Hintergrundstrahlung beginnen</translation>
    </message>
    <message id="button_start_with_flame_measurement">
        <source>Start with flame measurement</source>
        <translation>Mit Flammenmessung beginnen</translation>
    </message>
    <message id="button_stop_recording">
        <source>Stop recording and continue</source>
        <translation>Aufzeichnung beenden und weiter</translation>
    </message>
    <message id="choice_burner_can_be_turned_off">
        <source>Burner can be turned off</source>
        <translation>Brenner kann abgeschaltet werden</translation>
    </message>
    <message id="choice_burner_cannot_be_turned_off">
        <source>Burner cannot be turned off</source>
        <translation>Brenner kann nicht abgeschaltet werden</translation>
    </message>
    <message id="choice_burner_not_ready">
        <source>Burner is not ready</source>
        <translation>Brenner ist nicht bereit</translation>
    </message>
    <message id="choice_burner_off">
        <source>Burner is off</source>
        <translation>Brenner ist aus</translation>
    </message>
    <message id="choice_burner_on">
        <source>Burner is on</source>
        <translation>Brenner ist an</translation>
    </message>
    <message id="choice_burner_ready">
        <source>Burner is ready</source>
        <translation>Brenner ist bereit</translation>
    </message>
    <message id="choice_ffdt_right">
        <source>FFDT is right</source>
        <translation>FFDT ist richtig</translation>
    </message>
    <message id="choice_ffdt_wrong">
        <source>FFDT is wrong</source>
        <translation>FFDT ist falsch</translation>
    </message>
    <message id="choice_make_new_measurement">
        <source>Take a new measurement</source>
        <translation>Neu messen</translation>
    </message>
    <message id="choice_use_latest_measurement">
        <source>Use previous measurement</source>
        <translation>Frühere Messung nutzen</translation>
    </message>
    <message id="dialog_title_ask_storage_slot">
        <source>Replace stored measurement</source>
        <translation>Gespeicherte Messung ersetzen</translation>
    </message>
    <message id="dialog_title_confirm_settings">
        <source>Confirm settings</source>
        <translation>Einstellungen bestätigen</translation>
    </message>
    <message id="help_text_automatic_setup_result">
        <source>The suggestion comes from the recorded flame and background radiation intensities. Change the channel, the filter or the thresholds with their edit buttons; the rating shows at once whether the selection still separates flame and background reliably. The settings are written to the device only after "Apply settings" and a functional validation.</source>
        <translation>Der Vorschlag beruht auf den aufgezeichneten Intensitäten von Flamme und Hintergrundstrahlung. Kanal, Filter und Schwellen lassen sich über ihre Bearbeiten-Schaltflächen ändern; die Bewertung zeigt sofort, ob die Auswahl Flamme und Hintergrund noch sicher trennt. Erst nach "Einstellungen übernehmen" und einer Funktionsprüfung werden die Einstellungen in das Gerät geschrieben.</translation>
    </message>
    <message id="help_text_start_backlight_measurement">
        <source>Turn the burner off and keep it off. Then press "%1". The device records the background radiation for at least one minute; you can stop the recording once enough data has been recorded.</source>
        <translation>Schalten Sie den Brenner aus und lassen Sie ihn aus. Drücken Sie dann "%1". Das Gerät zeichnet die Hintergrundstrahlung mindestens eine Minute lang auf; sobald genug Daten vorliegen, können Sie die Aufzeichnung beenden.</translation>
    </message>
    <message id="help_text_start_flame_measurement">
        <source>Turn the burner on and let the flame burn steadily. Then press "%1". The device records the flame for at least one minute; you can stop the recording once enough data has been recorded.</source>
        <translation>Schalten Sie den Brenner ein und lassen Sie die Flamme gleichmäßig brennen. Drücken Sie dann "%1". Das Gerät zeichnet die Flamme mindestens eine Minute lang auf; sobald genug Daten vorliegen, können Sie die Aufzeichnung beenden.</translation>
    </message>
    <message id="info_text_automatic_setup">
        <source>Auto Learn records the flame intensity with the burner on and the background radiation with the burner off, and suggests channel, filter and thresholds for the active range. Answer the questions below to choose the measurements.</source>
        <translation>Auto Learn zeichnet die Flammenintensität bei brennendem Brenner und die Hintergrundstrahlung bei ausgeschaltetem Brenner auf und schlägt Kanal, Filter und Schwellen für den aktiven Bereich vor. Beantworten Sie die folgenden Fragen, um die Messungen zu wählen.</translation>
    </message>
    <message id="info_text_automatic_setup_finished">
        <source>Auto Learn is complete.</source>
        <translation>Auto Learn ist abgeschlossen.</translation>
    </message>
    <message id="info_text_enough_recording">
        <source>There has been enough recording. The data is sufficient.</source>
        <translation>Es wurde genug aufgezeichnet. Die Daten reichen aus.</translation>
    </message>
    <message id="info_text_keep_recording">
        <source>Not enough data to evaluate. Keep recording for at least one minute.</source>
        <translation>Noch zu wenig Daten für die Auswertung. Zeichnen Sie mindestens eine Minute lang auf.</translation>
    </message>
    <message id="info_text_measuring_backlight">
        <source>Keep the burner off until the recording is stopped.</source>
        <translation>Lassen Sie den Brenner aus, bis die Aufzeichnung beendet ist.</translation>
    </message>
    <message id="info_text_measuring_flame">
        <source>Keep the flame burning steadily until the recording is stopped.</source>
        <translation>Lassen Sie die Flamme gleichmäßig brennen, bis die Aufzeichnung beendet ist.</translation>
    </message>
    <message id="info_text_start_backlight_measurement">
        <source>Press "%1" to start the recording.</source>
        <translation>Drücken Sie "%1", um die Aufzeichnung zu starten.</translation>
    </message>
    <message id="info_text_start_flame_measurement">
        <source>Press "%1" to start the recording.</source>
        <translation>Drücken Sie "%1", um die Aufzeichnung zu starten.</translation>
    </message>
    <message id="label_active_range_only">
        <source>Active range only</source>
        <translation>Nur aktiver Bereich</translation>
    </message>
    <message id="label_backlight_data">
        <source>Background radiation data</source>
        <translation>Hintergrundstrahlung</translation>
    </message>
    <message id="label_current_ffdt">
        <source>Current FFDT</source>
        <translation>Aktuelle FFDT</translation>
    </message>
    <message id="label_current_value">
        <source>Current</source>
        <translation>Aktuell</translation>
    </message>
    <message id="label_flame_data">
        <source>Flame data</source>
        <translation>Flammendaten</translation>
    </message>
    <message id="label_new_ffdt">
        <source>New FFDT</source>
        <translation>Neue FFDT</translation>
    </message>
    <message id="label_no">
        <source>No</source>
        <translation>Nein</translation>
    </message>
    <message id="label_selected_value">
        <source>Selected</source>
        <translation>Ausgewählt</translation>
    </message>
    <message id="label_suggested_value">
        <source>Suggested</source>
        <translation>Vorgeschlagen</translation>
    </message>
    <message id="label_yes">
        <source>Yes</source>
        <translation>Ja</translation>
    </message>
    <message id="question_burner_ready">
        <source>Is the burner ready to be turned on?</source>
        <translation>Ist der Brenner bereit zum Einschalten?</translation>
    </message>
    <message id="question_burner_turned_off">
        <source>Can the burner be turned off?</source>
        <translation>Kann der Brenner abgeschaltet werden?</translation>
    </message>
    <message id="question_is_burner_on">
        <source>Is the burner on?</source>
        <translation>Ist der Brenner an?</translation>
    </message>
    <message id="question_new_measurement">
        <source>Do you want to use a previous measurement or take a new one?</source>
        <translation>Möchten Sie eine frühere Messung nutzen oder neu messen?</translation>
    </message>
    <message id="question_replace_measurement_with_recording">
        <source>Replace missing measurement with a previous measurement?</source>
        <translation>Fehlende Messung durch eine frühere Messung ersetzen?</translation>
    </message>
    <message id="screen_subtitle_auto_backlight_measurement">
        <source>Background radiation measurement</source>
        <translation>Messung der Hintergrundstrahlung</translation>
    </message>
    <message id="screen_subtitle_auto_choose_setup">
        <source>Choose setup</source>
        <translation>Einrichtung wählen</translation>
    </message>
    <message id="screen_subtitle_auto_flame_measurement">
        <source>Flame measurement</source>
        <translation>Flammenmessung</translation>
    </message>
    <message id="screen_subtitle_auto_measuring_backlight">
        <source>Measuring background radiation</source>
        <translation>Hintergrundstrahlung wird gemessen</translation>
    </message>
    <message id="screen_subtitle_auto_measuring_flame">
        <source>Measuring flame</source>
        <translation>Flamme wird gemessen</translation>
    </message>
    <message id="screen_subtitle_auto_result">
        <source>Results</source>
        <translation>Ergebnisse</translation>
    </message>
    <message id="screen_subtitle_auto_select_backlight_measurement">
        <source>Select background radiation measurement</source>
        <translation>Messung der Hintergrundstrahlung wählen</translation>
    </message>
    <message id="screen_subtitle_auto_select_flame_measurement">
        <source>Select flame measurement</source>
        <translation>Flammenmessung wählen</translation>
    </message>
    <message id="screen_title_auto_setup">
        <source>Auto Learn</source>
        <translation>Auto Learn</translation>
    </message>
    <message id="text_confirm_burner_off">
        <source>The burner is off</source>
        <translation>Der Brenner ist aus</translation>
    </message>
    <message id="text_confirm_burner_on">
        <source>The burner is on</source>
        <translation>Der Brenner ist an</translation>
    </message>
    <message id="text_ensure_burner_off">
        <source>Make sure that the burner is off and stays off during the recording.</source>
        <translation>Stellen Sie sicher, dass der Brenner aus ist und während der Aufzeichnung aus bleibt.</translation>
    </message>
    <message id="text_ensure_burner_on">
        <source>Make sure that the burner is on and burns steadily during the recording.</source>
        <translation>Stellen Sie sicher, dass der Brenner an ist und während der Aufzeichnung gleichmäßig brennt.</translation>
    </message>
    <message id="text_filter">
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message id="text_measuring_backlight">
        <source>Recording the background radiation</source>
        <translation>Die Hintergrundstrahlung wird aufgezeichnet</translation>
    </message>
    <message id="text_measuring_flame">
        <source>Recording the flame</source>
        <translation>Die Flamme wird aufgezeichnet</translation>
    </message>
    <message id="text_new_measurement">
        <source>There is no stored measurement on the device: a new measurement is taken.</source>
        <translation>Auf dem Gerät ist keine Messung gespeichert: Es wird neu gemessen.</translation>
    </message>
    <message id="text_non_optimal_settings">
        <source>The selected settings are not optimal. Apply them anyway?</source>
        <translation>Die gewählten Einstellungen sind nicht optimal. Trotzdem übernehmen?</translation>
    </message>
    <message id="text_select_slot_to_replace">
        <source>Every storage place for this measurement is in use. Select the stored measurement to replace, or do not store the new one.</source>
        <translation>Alle Speicherplätze für diese Messung sind belegt. Wählen Sie die gespeicherte Messung, die ersetzt werden soll, oder speichern Sie die neue nicht.</translation>
    </message>
    <message id="text_start_backlight_measurement">
        <source>Background radiation</source>
        <translation>Hintergrundstrahlung</translation>
    </message>
    <message id="text_start_flame_measurement">
        <source>Flame</source>
        <translation>Flamme</translation>
    </message>
    <message id="text_ui_channel">
        <source>UV or IR channel</source>
        <translation>UV- oder IR-Kanal</translation>
    </message>
</context>
</TS>

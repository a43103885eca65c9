<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="label_no_measurement">
        <source>No measurement</source>
        <translation>Keine Messung</translation>
    </message>
    <message id="warning_autolearn_ffdt_changed">
        <source>FFDT was changed during auto learn</source>
        <translation>FFDT wurde während des Auto-Learn geändert</translation>
    </message>
    <message id="warning_explanation_autolearn_ffdt_changed">
        <source>The FFDT parameter was changed during auto learn (for example by switching to a different range with a different FFDT or by manually changing the FFDT parameter).</source>
        <translation>Der Parameter FFDT wurde während des Auto-Learn geändert (zum Beispiel durch Umschalten auf einen anderen Bereich mit anderer FFDT oder durch manuelles Ändern der FFDT).</translation>
    </message>
    <message id="warning_coa_autolearn_ffdt_changed">
        <source>Repeat auto learn without changing the FFDT parameter.</source>
        <translation>Wiederholen Sie das Auto-Learn, ohne die FFDT zu ändern.</translation>
    </message>
    <message id="warning_autolearn_range_changed">
        <source>Range was changed during auto learn</source>
        <translation>Der Bereich wurde während des Auto-Learn gewechselt</translation>
    </message>
    <message id="warning_explanation_autolearn_range_changed">
        <source>The active range (activated using the external range activation lines for selecting a parameter set) was changed while auto learn was active.&lt;br&gt;Auto learn was cancelled and no new parameters were set.</source>
        <translation>Der aktive Bereich (über die externen Bereichsumschaltleitungen zur Wahl eines Parametersatzes aktiviert) wurde während des Auto-Learn gewechselt.&lt;br&gt;Das Auto-Learn wurde abgebrochen, es wurden keine neuen Parameter gesetzt.</translation>
    </message>
    <message id="warning_coa_autolearn_range_changed">
        <source>Repeat auto learn while preventing range switching.</source>
        <translation>Wiederholen Sie das Auto-Learn und verhindern Sie dabei eine Bereichsumschaltung.</translation>
    </message>
    <message id="warning_autolearn_too_short">
        <source>Auto learn time too short</source>
        <translation>Auto-Learn-Zeit zu kurz</translation>
    </message>
    <message id="warning_explanation_autolearn_too_short">
        <source>The minimum duration for auto learn was not adhered to. Auto learn was cancelled and no new parameters were set.</source>
        <translation>Die Mindestdauer des Auto-Learn wurde nicht eingehalten. Das Auto-Learn wurde abgebrochen, es wurden keine neuen Parameter gesetzt.</translation>
    </message>
    <message id="warning_coa_autolearn_too_short">
        <source>Repeat auto learn with a longer auto learn time.</source>
        <translation>Wiederholen Sie das Auto-Learn mit einer längeren Dauer.</translation>
    </message>
    <message id="warning_autolearn_too_long">
        <source>Auto learn time too long</source>
        <translation>Auto-Learn-Zeit zu lang</translation>
    </message>
    <message id="warning_explanation_autolearn_too_long">
        <source>The maximum auto learn time was exceeded. Auto learn was cancelled and no new parameters were set.</source>
        <translation>Die maximale Dauer des Auto-Learn wurde überschritten. Das Auto-Learn wurde abgebrochen, es wurden keine neuen Parameter gesetzt.</translation>
    </message>
    <message id="warning_coa_autolearn_too_long">
        <source>Repeat auto learn with a shorter auto learn time.</source>
        <translation>Wiederholen Sie das Auto-Learn mit einer kürzeren Dauer.</translation>
    </message>
    <message id="warning_autolearn_low_intensity">
        <source>Flame intensity too low during auto learn</source>
        <translation>Flammenintensität während des Auto-Learn zu gering</translation>
    </message>
    <message id="warning_explanation_autolearn_low_intensity">
        <source>The recorded flame intensity during auto learn was too low. Auto learn was cancelled and no new parameters were found.</source>
        <translation>Die während des Auto-Learn aufgezeichnete Flammenintensität war zu gering. Das Auto-Learn wurde abgebrochen, es wurden keine neuen Parameter gefunden.</translation>
    </message>
    <message id="warning_coa_autolearn_low_intensity">
        <source>&lt;ol&gt;&lt;li&gt;Optimise the alignment of the flame scanner to ensure that a greater flame intensity can be detected.&lt;/li&gt;&lt;li&gt;Check that the combustion settings are correct and that the flame is burning properly.&lt;/li&gt;&lt;li&gt;Analyse the intensities with the app, then set the switching threshold manually&lt;/li&gt;&lt;li&gt;Contact Service.&lt;/li&gt;&lt;/ol&gt;</source>
        <translation>&lt;ol&gt;&lt;li&gt;Richten Sie den Flammenwächter besser aus, damit eine höhere Flammenintensität erfasst wird.&lt;/li&gt;&lt;li&gt;Prüfen Sie, ob die Verbrennungseinstellungen stimmen und die Flamme einwandfrei brennt.&lt;/li&gt;&lt;li&gt;Analysieren Sie die Intensitäten mit der App und setzen Sie dann die Schaltschwelle manuell.&lt;/li&gt;&lt;li&gt;Wenden Sie sich an den Service.&lt;/li&gt;&lt;/ol&gt;</translation>
    </message>
    <message id="warning_autolearn_low_intensity_difference">
        <source>Difference between flame and background radiation too small during auto learn</source>
        <translation>Unterschied zwischen Flamme und Hintergrundstrahlung während des Auto-Learn zu gering</translation>
    </message>
    <message id="warning_explanation_autolearn_low_intensity_difference">
        <source>The difference between the recorded flame intensity of the flame itself and the background radiation was too small during auto learn. Auto learn was cancelled and no new parameters were found.</source>
        <translation>Der Unterschied zwischen der aufgezeichneten Intensität der Flamme und der Hintergrundstrahlung war während des Auto-Learn zu gering. Das Auto-Learn wurde abgebrochen, es wurden keine neuen Parameter gefunden.</translation>
    </message>
    <message id="warning_coa_autolearn_low_intensity_difference">
        <source>&lt;ol&gt;&lt;li&gt;Optimise the alignment of the flame scanner to ensure that the background radiation is blocked out better and the flame to be monitored is better detected.&lt;/li&gt;&lt;li&gt;Check that the combustion settings are correct and that the flame is burning properly&lt;/li&gt;&lt;li&gt;Analyse the intensities with the app, then set the filters, switching threshold and other parameters manually.&lt;/li&gt;&lt;li&gt;Contact Service.&lt;/li&gt;&lt;/ol&gt;</source>
        <translation>&lt;ol&gt;&lt;li&gt;Richten Sie den Flammenwächter so aus, dass die Hintergrundstrahlung besser ausgeblendet und die zu überwachende Flamme besser erfasst wird.&lt;/li&gt;&lt;li&gt;Prüfen Sie, ob die Verbrennungseinstellungen stimmen und die Flamme einwandfrei brennt.&lt;/li&gt;&lt;li&gt;Analysieren Sie die Intensitäten mit der App und setzen Sie dann Filter, Schaltschwelle und weitere Parameter manuell.&lt;/li&gt;&lt;li&gt;Wenden Sie sich an den Service.&lt;/li&gt;&lt;/ol&gt;</translation>
    </message>
    <message id="warning_autolearn_unknown">
        <source>The auto learn data could not be evaluated</source>
        <translation>Die Auto-Learn-Daten konnten nicht ausgewertet werden</translation>
    </message>
    <message id="warning_explanation_autolearn_unknown">
        <source>The evaluation of the auto learn data failed for a reason it could not determine. No new parameters were found.</source>
        <translation>Die Auswertung der Auto-Learn-Daten ist aus einem nicht bestimmbaren Grund fehlgeschlagen. Es wurden keine neuen Parameter gefunden.</translation>
    </message>
    <message id="warning_coa_autolearn_unknown">
        <source>Repeat auto learn. If the problem persists, contact Service.</source>
        <translation>Wiederholen Sie das Auto-Learn. Besteht das Problem weiter, wenden Sie sich an den Service.</translation>
    </message>
    <message id="text_autosetup_read_params_failed">
        <source>Failed to read current safety parameters</source>
        <translation>Die aktuellen Sicherheitsparameter konnten nicht gelesen werden</translation>
    </message>
    <message id="text_autosetup_change_ffdt_failed">
        <source>Failed to change FFDT; the setup did not go on with the old one</source>
        <translation>Die FFDT konnte nicht geändert werden; die Einrichtung wurde mit der alten nicht fortgesetzt</translation>
    </message>
    <message id="text_autosetup_start_measurement_failed">
        <source>Failed to start measurement</source>
        <translation>Die Messung konnte nicht gestartet werden</translation>
    </message>
    <message id="text_autosetup_read_stored_data_failed">
        <source>Failed to read stored auto learn data</source>
        <translation>Die gespeicherten Auto-Learn-Daten konnten nicht gelesen werden</translation>
    </message>
    <message id="text_autosetup_no_storage_slot">
        <source>No storage slot was chosen in time: the measurement was not stored on the device</source>
        <translation>Es wurde nicht rechtzeitig ein Speicherplatz gewählt: die Messung wurde nicht im Gerät gespeichert</translation>
    </message>
    <message id="text_autosetup_store_measurement_failed">
        <source>Failed to store the measurement on the device</source>
        <translation>Die Messung konnte nicht im Gerät gespeichert werden</translation>
    </message>
    <message id="text_autosetup_store_learn_data_failed">
        <source>Failed to store auto learn data</source>
        <translation>Die Auto-Learn-Daten konnten nicht gespeichert werden</translation>
    </message>
    <message id="text_autosetup_write_params_failed">
        <source>Failed to write safety parameters</source>
        <translation>Die Sicherheitsparameter konnten nicht geschrieben werden</translation>
    </message>
    <message id="text_autosetup_validate_params_failed">
        <source>Failed to validate safety parameters</source>
        <translation>Die Sicherheitsparameter konnten nicht bestätigt werden</translation>
    </message>
    <message id="text_autosetup_control_word_failed">
        <source>The settings were written, but the device did not confirm the completed setup</source>
        <translation>Die Einstellungen wurden geschrieben, aber das Gerät hat die abgeschlossene Einrichtung nicht bestätigt</translation>
    </message>
    <message id="text_autosetup_quality_no_data">
        <source>There is no flame or backlight data to rate the settings</source>
        <translation>Es gibt keine Flammen- oder Hintergrunddaten, um die Einstellungen zu bewerten</translation>
    </message>
    <message id="text_autosetup_quality_flame_too_low">
        <source>Flame intensity is too low</source>
        <translation>Die Flammenintensität ist zu gering</translation>
    </message>
    <message id="text_autosetup_quality_difference_too_low">
        <source>Flame - Backlight intensity difference is too low</source>
        <translation>Der Intensitätsunterschied zwischen Flamme und Hintergrund ist zu gering</translation>
    </message>
    <message id="text_autosetup_quality_threshold_above_flame">
        <source>Threshold must be below the minimum flame intensity</source>
        <translation>Die Schwelle muss unter der minimalen Flammenintensität liegen</translation>
    </message>
    <message id="text_autosetup_quality_threshold_below_backlight">
        <source>Threshold must be above the maximum backlight intensity</source>
        <translation>Die Schwelle muss über der maximalen Hintergrundintensität liegen</translation>
    </message>
    <message id="text_autosetup_quality_threshold_below_suggestion">
        <source>Threshold should be above the suggestion</source>
        <translation>Die Schwelle sollte über dem Vorschlag liegen</translation>
    </message>
    <message id="text_autosetup_calc_failed">
        <source>Could not process intensity readings</source>
        <translation>Die Intensitätsmesswerte konnten nicht verarbeitet werden</translation>
    </message>
    <message id="text_autosetup_calc_ffdt_changed">
        <source>FFDT has been changed during the measurement. Please repeat.</source>
        <translation>Die FFDT wurde während der Messung geändert. Bitte wiederholen.</translation>
    </message>
    <message id="text_autosetup_calc_range_changed">
        <source>The active range has been changed during the measurement. Please repeat.</source>
        <translation>Der aktive Bereich wurde während der Messung gewechselt. Bitte wiederholen.</translation>
    </message>
    <message id="text_autosetup_calc_internal_error">
        <source>An internal error occurred in the device. Please repeat the measurement; if it occurs again, contact Service.</source>
        <translation>Im Gerät ist ein interner Fehler aufgetreten. Bitte wiederholen Sie die Messung; tritt er erneut auf, wenden Sie sich an den Service.</translation>
    </message>
    <message id="text_autosetup_value_refused">
        <source>%1: %2 is outside what the device holds (%3 to %4); the previous value stays.</source>
        <translation>%1: %2 liegt außerhalb dessen, was das Gerät aufnimmt (%3 bis %4); der bisherige Wert bleibt.</translation>
    </message>
</context>
</TS>

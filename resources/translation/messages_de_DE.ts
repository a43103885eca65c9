<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="warning_measure_upper_limit_active" numerus="yes">
        <source>Measuring value %n: upper limit active</source>
        <translation>
            <numerusform>Messwert %n: obere Grenze aktiv</numerusform>
            <numerusform>Messwert %n: obere Grenze aktiv</numerusform>
        </translation>
    </message>
    <message id="warning_measure_lower_limit_active" numerus="yes">
        <source>Measuring value %n: lower limit active</source>
        <translation>
            <numerusform>Messwert %n: untere Grenze aktiv</numerusform>
            <numerusform>Messwert %n: untere Grenze aktiv</numerusform>
        </translation>
    </message>
    <message id="critical_error_mc_periferal">
        <source>Microcontroller peripheral fault</source>
        <translation>Peripheriefehler des Mikrocontrollers</translation>
    </message>
    <message id="critical_error_explanation_mc_periferal">
        <source>The test of the safety microcontrollers' peripherals (memory, timers, converters) failed.</source>
        <translation>Der Test der Peripherie der Sicherheits-Mikrocontroller (Speicher, Zeitgeber, Wandler) ist fehlgeschlagen.</translation>
    </message>
    <message id="critical_error_coa_mc_periferal">
        <source>Restart the device. If the error persists, replace the device.</source>
        <translation>Starten Sie das Gerät neu. Besteht der Fehler weiter, tauschen Sie das Gerät aus.</translation>
    </message>
    <message id="critical_error_mc_plausi_tests">
        <source>Microcontroller plausibility test failed</source>
        <translation>Plausibilitätstest des Mikrocontrollers fehlgeschlagen</translation>
    </message>
    <message id="critical_error_explanation_mc_plausi_tests">
        <source>The safety microcontrollers found implausible internal values.</source>
        <translation>Die Sicherheits-Mikrocontroller haben unplausible interne Werte festgestellt.</translation>
    </message>
    <message id="critical_error_coa_mc_plausi_tests">
        <source>Restart the device. If the error persists, replace the device.</source>
        <translation>Starten Sie das Gerät neu. Besteht der Fehler weiter, tauschen Sie das Gerät aus.</translation>
    </message>
    <message id="critical_error_mc_self_tests">
        <source>Microcontroller self test failed</source>
        <translation>Selbsttest des Mikrocontrollers fehlgeschlagen</translation>
    </message>
    <message id="critical_error_explanation_mc_self_tests">
        <source>A cyclic self test of a safety microcontroller failed.</source>
        <translation>Ein zyklischer Selbsttest eines Sicherheits-Mikrocontrollers ist fehlgeschlagen.</translation>
    </message>
    <message id="critical_error_coa_mc_self_tests">
        <source>Restart the device. If the error persists, replace the device.</source>
        <translation>Starten Sie das Gerät neu. Besteht der Fehler weiter, tauschen Sie das Gerät aus.</translation>
    </message>
    <message id="critical_error_mc_compare">
        <source>Microcontroller comparison failed</source>
        <translation>Vergleich der Mikrocontroller fehlgeschlagen</translation>
    </message>
    <message id="critical_error_explanation_mc_compare">
        <source>The two safety microcontrollers reached different results.</source>
        <translation>Die beiden Sicherheits-Mikrocontroller sind zu unterschiedlichen Ergebnissen gekommen.</translation>
    </message>
    <message id="critical_error_coa_mc_compare">
        <source>Restart the device. If the error persists, replace the device.</source>
        <translation>Starten Sie das Gerät neu. Besteht der Fehler weiter, tauschen Sie das Gerät aus.</translation>
    </message>
    <message id="critical_error_range_test">
        <source>Measuring range test failed</source>
        <translation>Test des Messbereichs fehlgeschlagen</translation>
    </message>
    <message id="critical_error_explanation_range_test">
        <source>The test of the selected measuring range failed.</source>
        <translation>Der Test des gewählten Messbereichs ist fehlgeschlagen.</translation>
    </message>
    <message id="critical_error_coa_range_test">
        <source>Check the range-selection inputs and their wiring, then restart the device.</source>
        <translation>Prüfen Sie die Bereichswahl-Eingänge und ihre Verdrahtung und starten Sie das Gerät neu.</translation>
    </message>
    <message id="critical_error_own_other_relais">
        <source>Flame relay fault</source>
        <translation>Fehler eines Flammenrelais</translation>
    </message>
    <message id="critical_error_explanation_own_other_relais">
        <source>The device detected a fault of one of its flame relays.</source>
        <translation>Das Gerät hat einen Fehler an einem seiner Flammenrelais erkannt.</translation>
    </message>
    <message id="critical_error_coa_own_other_relais">
        <source>Check the relay wiring and the connected load. Restart the device; if the error persists, replace the device.</source>
        <translation>Prüfen Sie die Verdrahtung der Relais und die angeschlossene Last. Starten Sie das Gerät neu; besteht der Fehler weiter, tauschen Sie das Gerät aus.</translation>
    </message>
    <message id="critical_error_own_uv_channel">
        <source>UV channel fault</source>
        <translation>Fehler des UV-Kanals</translation>
    </message>
    <message id="critical_error_explanation_own_uv_channel">
        <source>The UV sensor channel failed its test.</source>
        <translation>Der UV-Sensorkanal hat seinen Test nicht bestanden.</translation>
    </message>
    <message id="critical_error_coa_own_uv_channel">
        <source>Check the sensor window for dirt and damage and restart the device. If the error persists, replace the device.</source>
        <translation>Prüfen Sie das Sensorfenster auf Verschmutzung und Beschädigung und starten Sie das Gerät neu. Besteht der Fehler weiter, tauschen Sie das Gerät aus.</translation>
    </message>
    <message id="critical_error_own_ir_channel">
        <source>IR channel fault</source>
        <translation>Fehler des IR-Kanals</translation>
    </message>
    <message id="critical_error_explanation_own_ir_channel">
        <source>The IR sensor channel failed its test.</source>
        <translation>Der IR-Sensorkanal hat seinen Test nicht bestanden.</translation>
    </message>
    <message id="critical_error_coa_own_ir_channel">
        <source>Check the sensor window for dirt and damage and restart the device. If the error persists, replace the device.</source>
        <translation>Prüfen Sie das Sensorfenster auf Verschmutzung und Beschädigung und starten Sie das Gerät neu. Besteht der Fehler weiter, tauschen Sie das Gerät aus.</translation>
    </message>
    <message id="critical_error_own_uv_channel_diff">
        <source>UV channel difference</source>
        <translation>Abweichung im UV-Kanal</translation>
    </message>
    <message id="critical_error_explanation_own_uv_channel_diff">
        <source>The two evaluations of the UV channel differ.</source>
        <translation>Die beiden Auswertungen des UV-Kanals weichen voneinander ab.</translation>
    </message>
    <message id="critical_error_coa_own_uv_channel_diff">
        <source>Restart the device. If the error persists, replace the device.</source>
        <translation>Starten Sie das Gerät neu. Besteht der Fehler weiter, tauschen Sie das Gerät aus.</translation>
    </message>
    <message id="critical_error_own_ir_channel_diff">
        <source>IR channel difference</source>
        <translation>Abweichung im IR-Kanal</translation>
    </message>
    <message id="critical_error_explanation_own_ir_channel_diff">
        <source>The two evaluations of the IR channel differ.</source>
        <translation>Die beiden Auswertungen des IR-Kanals weichen voneinander ab.</translation>
    </message>
    <message id="critical_error_coa_own_ir_channel_diff">
        <source>Restart the device. If the error persists, replace the device.</source>
        <translation>Starten Sie das Gerät neu. Besteht der Fehler weiter, tauschen Sie das Gerät aus.</translation>
    </message>
    <message id="simple_error_switch_difference">
        <source>Switching difference</source>
        <translation>Schaltdifferenz</translation>
    </message>
    <message id="simple_error_explanation_classic_switch_difference">
        <source>The two flame relays did not switch alike.</source>
        <translation>Die beiden Flammenrelais haben nicht gleich geschaltet.</translation>
    </message>
    <message id="simple_error_coa_classic_switch_difference">
        <source>Check the relay contacts and the wiring of the flame relays.</source>
        <translation>Prüfen Sie die Relaiskontakte und die Verdrahtung der Flammenrelais.</translation>
    </message>
    <message id="simple_error_range_select_error">
        <source>Range selection error</source>
        <translation>Fehler der Bereichswahl</translation>
    </message>
    <message id="simple_error_explanation_range_select_error">
        <source>The range-selection inputs name no valid measuring range or contradict each other.</source>
        <translation>Die Bereichswahl-Eingänge nennen keinen gültigen Messbereich oder widersprechen sich.</translation>
    </message>
    <message id="simple_error_coa_range_select_error">
        <source>Check the signals at the range-selection inputs.</source>
        <translation>Prüfen Sie die Signale an den Bereichswahl-Eingängen.</translation>
    </message>
    <message id="simple_error_single_channel_mode_active">
        <source>Single-channel mode active</source>
        <translation>Einkanalbetrieb aktiv</translation>
    </message>
    <message id="simple_error_explanation_single_channel_mode_active">
        <source>The device works with one sensor channel only.</source>
        <translation>Das Gerät arbeitet nur mit einem Sensorkanal.</translation>
    </message>
    <message id="simple_error_coa_single_channel_mode_active">
        <source>Restore two-channel operation where the plant requires it.</source>
        <translation>Stellen Sie den Zweikanalbetrieb wieder her, wo die Anlage ihn verlangt.</translation>
    </message>
    <message id="simple_error_non_volatile_lockout_active">
        <source>Non-volatile lockout active</source>
        <translation>Nichtflüchtige Verriegelung aktiv</translation>
    </message>
    <message id="simple_error_explanation_non_volatile_lockout_active">
        <source>The device locked out after a fault and keeps the lockout across power cycles.</source>
        <translation>Das Gerät hat nach einem Fehler verriegelt und behält die Verriegelung auch nach dem Ausschalten bei.</translation>
    </message>
    <message id="simple_error_coa_non_volatile_lockout_active">
        <source>Find and remove the cause of the lockout, then reset the device.</source>
        <translation>Ermitteln und beseitigen Sie die Ursache der Verriegelung und setzen Sie das Gerät dann zurück.</translation>
    </message>
    <message id="simple_error_update_only_safety_circuit">
        <source>Safety circuit in update mode</source>
        <translation>Sicherheitskreis im Update-Modus</translation>
    </message>
    <message id="simple_error_explanation_update_only_fm">
        <source>The safety circuit only accepts a firmware update.</source>
        <translation>Der Sicherheitskreis nimmt nur ein Firmware-Update an.</translation>
    </message>
    <message id="simple_error_coa_update_only_fm">
        <source>Complete the firmware update of the safety circuit.</source>
        <translation>Schließen Sie das Firmware-Update des Sicherheitskreises ab.</translation>
    </message>
    <message id="simple_error_update_enabled_safety_circuit">
        <source>Safety circuit update enabled</source>
        <translation>Update des Sicherheitskreises freigegeben</translation>
    </message>
    <message id="simple_error_explanation_update_enabled_fm">
        <source>A firmware update of the safety circuit has been enabled.</source>
        <translation>Ein Firmware-Update des Sicherheitskreises wurde freigegeben.</translation>
    </message>
    <message id="simple_error_coa_update_enabled_fm">
        <source>Carry out the update, or disable it again.</source>
        <translation>Führen Sie das Update durch oder nehmen Sie die Freigabe zurück.</translation>
    </message>
    <message id="simple_error_first_start_after_update_safety_circuit">
        <source>First start after a safety circuit update</source>
        <translation>Erster Start nach einem Update des Sicherheitskreises</translation>
    </message>
    <message id="simple_error_explanation_first_start_afer_update_fm">
        <source>The safety circuit runs for the first time after a firmware update.</source>
        <translation>Der Sicherheitskreis läuft zum ersten Mal nach einem Firmware-Update.</translation>
    </message>
    <message id="simple_error_coa_first_start_afer_update_fm">
        <source>Check the device settings and confirm them.</source>
        <translation>Prüfen und bestätigen Sie die Geräteeinstellungen.</translation>
    </message>
    <message id="simple_error_single_channel_mode_active_relais_error">
        <source>Single-channel mode: relay error</source>
        <translation>Einkanalbetrieb: Relaisfehler</translation>
    </message>
    <message id="simple_error_explanation_single_channel_mode_active_relais_error">
        <source>A relay error was detected while the device works with one sensor channel.</source>
        <translation>Im Einkanalbetrieb wurde ein Relaisfehler erkannt.</translation>
    </message>
    <message id="simple_error_coa_single_channel_mode_active_relais_error">
        <source>Check the relay and its wiring, then restart the device.</source>
        <translation>Prüfen Sie das Relais und seine Verdrahtung und starten Sie das Gerät neu.</translation>
    </message>
    <message id="warning_system_temperature_high">
        <source>System temperature high</source>
        <translation>Systemtemperatur hoch</translation>
    </message>
    <message id="warning_explanation_system_temperature_high">
        <source>The temperature inside the device is above its operating range.</source>
        <translation>Die Temperatur im Gerät liegt über seinem Betriebsbereich.</translation>
    </message>
    <message id="warning_coa_system_temperature_too_high">
        <source>Cool the device, for example with purge air or a heat shield.</source>
        <translation>Kühlen Sie das Gerät, zum Beispiel mit Spülluft oder einem Hitzeschild.</translation>
    </message>
    <message id="warning_system_temperature_low">
        <source>System temperature low</source>
        <translation>Systemtemperatur niedrig</translation>
    </message>
    <message id="warning_explanation_system_temperature_low">
        <source>The temperature inside the device is below its operating range.</source>
        <translation>Die Temperatur im Gerät liegt unter seinem Betriebsbereich.</translation>
    </message>
    <message id="warning_coa_system_temperature_too_low">
        <source>Protect the device from cold.</source>
        <translation>Schützen Sie das Gerät vor Kälte.</translation>
    </message>
    <message id="warning_ds_hardware_fault_3">
        <source>Communication part hardware fault</source>
        <translation>Hardwarefehler des Kommunikationsteils</translation>
    </message>
    <message id="warning_explanation_ds_hardware_fault_3">
        <source>The communication part of the device reports a hardware fault.</source>
        <translation>Der Kommunikationsteil des Geräts meldet einen Hardwarefehler.</translation>
    </message>
    <message id="warning_coa_ds_hardware_fault_3">
        <source>Restart the device. If the warning persists, contact service.</source>
        <translation>Starten Sie das Gerät neu. Besteht die Warnung weiter, wenden Sie sich an den Service.</translation>
    </message>
    <message id="warning_system_parameter_inoperative">
        <source>System parameters unusable</source>
        <translation>Systemparameter unbrauchbar</translation>
    </message>
    <message id="warning_explanation_system_parameter_inoperative">
        <source>The device's system parameters are damaged or incomplete.</source>
        <translation>Die Systemparameter des Geräts sind beschädigt oder unvollständig.</translation>
    </message>
    <message id="warning_coa_system_parapeter_inoperative">
        <source>Restore the device settings from a saved parameter set.</source>
        <translation>Stellen Sie die Geräteeinstellungen aus einem gespeicherten Parametersatz wieder her.</translation>
    </message>
    <message id="warning_configuration_error">
        <source>Configuration error</source>
        <translation>Konfigurationsfehler</translation>
    </message>
    <message id="warning_explanation_error_in_configuration">
        <source>The device's configuration is inconsistent.</source>
        <translation>Die Konfiguration des Geräts ist widersprüchlich.</translation>
    </message>
    <message id="warning_coa_error_in_configuration">
        <source>Check the device settings and write them again.</source>
        <translation>Prüfen Sie die Geräteeinstellungen und schreiben Sie sie erneut.</translation>
    </message>
    <message id="warning_firmware_version_mismatch">
        <source>Firmware versions do not match</source>
        <translation>Firmware-Versionen passen nicht zusammen</translation>
    </message>
    <message id="warning_explanation_firmware_version_mismatch">
        <source>The firmware versions of the device's processors do not belong together.</source>
        <translation>Die Firmware-Versionen der Prozessoren des Geräts gehören nicht zusammen.</translation>
    </message>
    <message id="warning_coa_firmware_version_mismatch">
        <source>Update the device's firmware to matching versions.</source>
        <translation>Aktualisieren Sie die Firmware des Geräts auf zusammenpassende Versionen.</translation>
    </message>
    <message id="warning_auth_error_ds_fm">
        <source>Internal authentication error</source>
        <translation>Interner Authentifizierungsfehler</translation>
    </message>
    <message id="warning_explanation_auth_error_ds_fm">
        <source>The communication part and the safety circuit could not authenticate each other.</source>
        <translation>Kommunikationsteil und Sicherheitskreis konnten sich nicht gegenseitig authentifizieren.</translation>
    </message>
    <message id="warning_coa_auth_error_ds_fm">
        <source>Restart the device. If the warning persists, contact service.</source>
        <translation>Starten Sie das Gerät neu. Besteht die Warnung weiter, wenden Sie sich an den Service.</translation>
    </message>
    <message id="warning_firmware_inoperative">
        <source>Firmware unusable</source>
        <translation>Firmware unbrauchbar</translation>
    </message>
    <message id="warning_explanation_firmware_inoperative">
        <source>A firmware image of the device is damaged.</source>
        <translation>Ein Firmware-Abbild des Geräts ist beschädigt.</translation>
    </message>
    <message id="warning_coa_firmware_inoperative">
        <source>Load the firmware again.</source>
        <translation>Laden Sie die Firmware erneut.</translation>
    </message>
    <message id="warning_switch_cycle_limit_nearly_reached">
        <source>Switching cycle limit nearly reached</source>
        <translation>Schaltspielgrenze fast erreicht</translation>
    </message>
    <message id="warning_explanation_switch_cycle_limit_nearly_reached">
        <source>The flame relays have nearly reached their permitted number of switching cycles.</source>
        <translation>Die Flammenrelais haben ihre zulässige Zahl an Schaltspielen fast erreicht.</translation>
    </message>
    <message id="warning_coa_switch_cycle_limit_nearly_reached">
        <source>Plan the replacement of the device.</source>
        <translation>Planen Sie den Austausch des Geräts.</translation>
    </message>
    <message id="warning_switch_cycle_limit_reached">
        <source>Switching cycle limit reached</source>
        <translation>Schaltspielgrenze erreicht</translation>
    </message>
    <message id="warning_explanation_switch_cycle_limit_reached">
        <source>The flame relays have reached their permitted number of switching cycles.</source>
        <translation>Die Flammenrelais haben ihre zulässige Zahl an Schaltspielen erreicht.</translation>
    </message>
    <message id="warning_coa_switch_cycle_limit_reached">
        <source>Replace the device.</source>
        <translation>Tauschen Sie das Gerät aus.</translation>
    </message>
    <message id="warning_switch_difference">
        <source>Switching difference</source>
        <translation>Schaltdifferenz</translation>
    </message>
    <message id="warning_explanation_classic_switch_difference">
        <source>The two flame relays did not switch alike.</source>
        <translation>Die beiden Flammenrelais haben nicht gleich geschaltet.</translation>
    </message>
    <message id="warning_coa_classic_switch_difference">
        <source>Check the relay contacts and the wiring of the flame relays.</source>
        <translation>Prüfen Sie die Relaiskontakte und die Verdrahtung der Flammenrelais.</translation>
    </message>
    <message id="warning_harmonic_signal_detected">
        <source>Harmonic signal detected</source>
        <translation>Oberwellensignal erkannt</translation>
    </message>
    <message id="warning_explanation_harmonic_signal_detected">
        <source>The sensor signal contains a periodic component, for example from a lamp flickering with the mains frequency.</source>
        <translation>Das Sensorsignal enthält einen periodischen Anteil, zum Beispiel von einer mit Netzfrequenz flackernden Lampe.</translation>
    </message>
    <message id="warning_coa_harmonic_signal_detected">
        <source>Look for interfering light sources and shield the device from them.</source>
        <translation>Suchen Sie nach störenden Lichtquellen und schirmen Sie das Gerät gegen sie ab.</translation>
    </message>
    <message id="warning_autolearn_invalid_command">
        <source>Auto-learn: invalid command</source>
        <translation>Auto-Learn: ungültiger Befehl</translation>
    </message>
    <message id="warning_explanation_autolearn_invalid_command">
        <source>The device received an auto-learn command it cannot carry out.</source>
        <translation>Das Gerät hat einen Auto-Learn-Befehl erhalten, den es nicht ausführen kann.</translation>
    </message>
    <message id="warning_coa_autolearn_invalid_command">
        <source>Start the auto-learn measurement again.</source>
        <translation>Starten Sie die Auto-Learn-Messung erneut.</translation>
    </message>
    <message id="warning_autolearn_icom_error">
        <source>Auto-learn: internal communication error</source>
        <translation>Auto-Learn: interner Kommunikationsfehler</translation>
    </message>
    <message id="warning_explanation_autolearn_icom_error">
        <source>The internal communication failed during the auto-learn measurement.</source>
        <translation>Die interne Kommunikation ist während der Auto-Learn-Messung ausgefallen.</translation>
    </message>
    <message id="warning_coa_autolearn_icom_error">
        <source>Repeat the measurement.</source>
        <translation>Wiederholen Sie die Messung.</translation>
    </message>
    <message id="warning_autolearn_during_device_failure">
        <source>Auto-learn during device failure</source>
        <translation>Auto-Learn während eines Gerätefehlers</translation>
    </message>
    <message id="warning_explanation_autolearn_during_device_failure">
        <source>An auto-learn measurement was started while the device reported a failure.</source>
        <translation>Eine Auto-Learn-Messung wurde gestartet, während das Gerät einen Fehler meldete.</translation>
    </message>
    <message id="warning_coa_autolearn_during_device_failure">
        <source>Clear the failure first, then repeat the measurement.</source>
        <translation>Beheben Sie zuerst den Fehler und wiederholen Sie dann die Messung.</translation>
    </message>
    <message id="warning_system_temperature_too_high_for_too_long">
        <source>System temperature too high for too long</source>
        <translation>Systemtemperatur zu lange zu hoch</translation>
    </message>
    <message id="warning_explanation_system_temperature_too_high_for_too_long">
        <source>The device was operated above its temperature range for too long.</source>
        <translation>Das Gerät wurde zu lange über seinem Temperaturbereich betrieben.</translation>
    </message>
    <message id="warning_coa_system_temperature_too_high_for_too_long">
        <source>Cool the device and check it for damage.</source>
        <translation>Kühlen Sie das Gerät und prüfen Sie es auf Schäden.</translation>
    </message>
    <message id="warning_error_in_device_history">
        <source>Error in the device history</source>
        <translation>Fehler in der Gerätehistorie</translation>
    </message>
    <message id="warning_explanation_error_in_device_history">
        <source>The device's history memory contains an error.</source>
        <translation>Der Historienspeicher des Geräts enthält einen Fehler.</translation>
    </message>
    <message id="warning_coa_error_in_device_history">
        <source>Contact service.</source>
        <translation>Wenden Sie sich an den Service.</translation>
    </message>
    <message id="warning_update_only_com_circuit">
        <source>Communication part in update mode</source>
        <translation>Kommunikationsteil im Update-Modus</translation>
    </message>
    <message id="warning_explanation_update_only_ds">
        <source>The communication part only accepts a firmware update.</source>
        <translation>Der Kommunikationsteil nimmt nur ein Firmware-Update an.</translation>
    </message>
    <message id="warning_coa_update_only_ds">
        <source>Complete the firmware update of the communication part.</source>
        <translation>Schließen Sie das Firmware-Update des Kommunikationsteils ab.</translation>
    </message>
    <message id="warning_internal_com_error">
        <source>Internal communication error</source>
        <translation>Interner Kommunikationsfehler</translation>
    </message>
    <message id="warning_explanation_error_internal_communication">
        <source>The communication between the device's processors failed.</source>
        <translation>Die Kommunikation zwischen den Prozessoren des Geräts ist ausgefallen.</translation>
    </message>
    <message id="warning_coa_error_internal_communication">
        <source>Restart the device. If the warning persists, contact service.</source>
        <translation>Starten Sie das Gerät neu. Besteht die Warnung weiter, wenden Sie sich an den Service.</translation>
    </message>
    <message id="warning_bluetooth_module_error">
        <source>Bluetooth module error</source>
        <translation>Fehler des Bluetooth-Moduls</translation>
    </message>
    <message id="warning_explanation_bluetooth_module_error">
        <source>The Bluetooth module does not respond.</source>
        <translation>Das Bluetooth-Modul antwortet nicht.</translation>
    </message>
    <message id="warning_coa_bluetooth_module_error">
        <source>Restart the device; Bluetooth stays unavailable until then.</source>
        <translation>Starten Sie das Gerät neu; bis dahin ist Bluetooth nicht verfügbar.</translation>
    </message>
    <message id="warning_bluetooth_firmware_invalid">
        <source>Bluetooth firmware invalid</source>
        <translation>Bluetooth-Firmware ungültig</translation>
    </message>
    <message id="warning_explanation_bluetooth_firmware_invalid">
        <source>The firmware of the Bluetooth module is invalid.</source>
        <translation>Die Firmware des Bluetooth-Moduls ist ungültig.</translation>
    </message>
    <message id="warning_coa_bluetooth_firmware_invalid">
        <source>Update the device's firmware.</source>
        <translation>Aktualisieren Sie die Firmware des Geräts.</translation>
    </message>
    <message id="warning_new_auditlog_message">
        <source>New audit log message</source>
        <translation>Neue Meldung im Audit-Log</translation>
    </message>
    <message id="warning_explanation_new_auditlog_message">
        <source>The audit log holds a message that has not been read yet.</source>
        <translation>Das Audit-Log enthält eine noch nicht gelesene Meldung.</translation>
    </message>
    <message id="warning_coa_new_auditlog_message">
        <source>Read the audit log.</source>
        <translation>Lesen Sie das Audit-Log.</translation>
    </message>
    <message id="warning_auditlog_processing_error">
        <source>Audit log processing error</source>
        <translation>Fehler bei der Verarbeitung des Audit-Logs</translation>
    </message>
    <message id="warning_explanation_error_processing_auditlog">
        <source>The device could not process its audit log.</source>
        <translation>Das Gerät konnte sein Audit-Log nicht verarbeiten.</translation>
    </message>
    <message id="warning_coa_error_processing_auditlog">
        <source>Read the audit log and contact service.</source>
        <translation>Lesen Sie das Audit-Log und wenden Sie sich an den Service.</translation>
    </message>
    <message id="warning_auditlog_unread_critical_message_overwritten">
        <source>Unread critical audit log message overwritten</source>
        <translation>Ungelesene kritische Audit-Log-Meldung überschrieben</translation>
    </message>
    <message id="warning_explanation_auditlog_unread_critical_message_overwritten">
        <source>A critical audit log message was overwritten before it was read.</source>
        <translation>Eine kritische Meldung des Audit-Logs wurde überschrieben, bevor sie gelesen wurde.</translation>
    </message>
    <message id="warning_coa_auditlog_unread_critical_message_overwritten">
        <source>Read the audit log regularly.</source>
        <translation>Lesen Sie das Audit-Log regelmäßig.</translation>
    </message>
    <message id="warning_auditlog_warnlevel_reached_uncritical">
        <source>Audit log warning level reached: non-critical</source>
        <translation>Warnschwelle des Audit-Logs erreicht: unkritisch</translation>
    </message>
    <message id="warning_explanation_auditlog_warning_level_uncritical">
        <source>The number of unread non-critical audit log messages has reached its warning level.</source>
        <translation>Die Zahl der ungelesenen unkritischen Meldungen des Audit-Logs hat ihre Warnschwelle erreicht.</translation>
    </message>
    <message id="warning_coa_auditlog_warning_level_uncritical">
        <source>Read the audit log.</source>
        <translation>Lesen Sie das Audit-Log.</translation>
    </message>
    <message id="warning_auditlog_warnlevel_reached_relevant">
        <source>Audit log warning level reached: relevant</source>
        <translation>Warnschwelle des Audit-Logs erreicht: relevant</translation>
    </message>
    <message id="warning_explanation_auditlog_warning_level_relevant">
        <source>The number of unread relevant audit log messages has reached its warning level.</source>
        <translation>Die Zahl der ungelesenen relevanten Meldungen des Audit-Logs hat ihre Warnschwelle erreicht.</translation>
    </message>
    <message id="warning_coa_auditlog_warning_level_relevant">
        <source>Read the audit log.</source>
        <translation>Lesen Sie das Audit-Log.</translation>
    </message>
    <message id="warning_auditlog_warnlevel_reached_critical">
        <source>Audit log warning level reached: critical</source>
        <translation>Warnschwelle des Audit-Logs erreicht: kritisch</translation>
    </message>
    <message id="warning_explanation_auditlog_warning_level_critical">
        <source>The number of unread critical audit log messages has reached its warning level.</source>
        <translation>Die Zahl der ungelesenen kritischen Meldungen des Audit-Logs hat ihre Warnschwelle erreicht.</translation>
    </message>
    <message id="warning_coa_auditlog_warning_level_critical">
        <source>Read the audit log now.</source>
        <translation>Lesen Sie das Audit-Log sofort.</translation>
    </message>
    <message id="warning_security_functions_unlocked">
        <source>Security functions unlocked</source>
        <translation>Sicherheitsfunktionen entsperrt</translation>
    </message>
    <message id="warning_explanation_security_function_unlocked">
        <source>The device's security functions are unlocked.</source>
        <translation>Die Sicherheitsfunktionen des Geräts sind entsperrt.</translation>
    </message>
    <message id="warning_coa_security_function_unlocked">
        <source>Lock the security functions again when the work is done.</source>
        <translation>Sperren Sie die Sicherheitsfunktionen wieder, sobald die Arbeit erledigt ist.</translation>
    </message>
    <message id="information_startup_power_on">
        <source>Start after power-on</source>
        <translation>Start nach dem Einschalten</translation>
    </message>
    <message id="information_explanation_startup_hard_reset">
        <source>The device started after its supply was switched on.</source>
        <translation>Das Gerät ist nach dem Einschalten der Versorgung gestartet.</translation>
    </message>
    <message id="information_startup_external_reset">
        <source>Start after external reset</source>
        <translation>Start nach externem Reset</translation>
    </message>
    <message id="information_explanation_startup_soft_reset">
        <source>The device was restarted by a reset request.</source>
        <translation>Das Gerät wurde durch eine Reset-Anforderung neu gestartet.</translation>
    </message>
    <message id="information_startup_watchdow_reset">
        <source>Start after watchdog reset</source>
        <translation>Start nach Watchdog-Reset</translation>
    </message>
    <message id="information_explanation_startup_watchdog_reset">
        <source>The device's watchdog restarted it.</source>
        <translation>Der Watchdog des Geräts hat es neu gestartet.</translation>
    </message>
    <message id="information_coa_startup_watchdog_reset">
        <source>If this happens repeatedly, contact service.</source>
        <translation>Wenn das wiederholt auftritt, wenden Sie sich an den Service.</translation>
    </message>
    <message id="information_startup_bod_reset">
        <source>Start after supply voltage dip</source>
        <translation>Start nach Einbruch der Versorgungsspannung</translation>
    </message>
    <message id="information_explanation_startup_bod_reset">
        <source>The device restarted after its supply voltage dropped too low.</source>
        <translation>Das Gerät ist neu gestartet, nachdem seine Versorgungsspannung zu tief gefallen war.</translation>
    </message>
    <message id="information_coa_startup_bod_reset">
        <source>Check the supply voltage and its wiring.</source>
        <translation>Prüfen Sie die Versorgungsspannung und ihre Verdrahtung.</translation>
    </message>
    <message id="information_simulation_test_running">
        <source>Simulation test running</source>
        <translation>Simulationstest läuft</translation>
    </message>
    <message id="information_explanation_simulation_test_running">
        <source>A simulation of the device's signals is running.</source>
        <translation>Eine Simulation der Gerätesignale läuft.</translation>
    </message>
    <message id="information_parameter_modification_stored">
        <source>Parameter change stored</source>
        <translation>Parameteränderung gespeichert</translation>
    </message>
    <message id="information_explanation_parameter_modification_stored">
        <source>Changed parameters were stored in the device.</source>
        <translation>Geänderte Parameter wurden im Gerät gespeichert.</translation>
    </message>
    <message id="information_message_log_cleared">
        <source>Message log cleared</source>
        <translation>Meldungsprotokoll gelöscht</translation>
    </message>
    <message id="information_explanation_message_log_cleared">
        <source>The message log was cleared.</source>
        <translation>Das Meldungsprotokoll wurde gelöscht.</translation>
    </message>
    <message id="information_message_counter_cleared">
        <source>Message counters cleared</source>
        <translation>Meldungszähler gelöscht</translation>
    </message>
    <message id="information_explanation_message_counter_cleared">
        <source>The message counters were reset.</source>
        <translation>Die Meldungszähler wurden zurückgesetzt.</translation>
    </message>
</context>
</TS>

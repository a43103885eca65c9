<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="label_operation_mode">
        <source>Operation mode</source>
        <translation>Betriebsart</translation>
    </message>
    <message id="label_single_channel_count_down">
        <source>Single-channel operation ends in</source>
        <translation>Einkanalbetrieb endet in</translation>
    </message>
    <message id="label_message_critical_error">
        <source>Critical errors</source>
        <translation>Kritische Fehler</translation>
    </message>
    <message id="label_message_simple_error">
        <source>Errors</source>
        <translation>Fehler</translation>
    </message>
    <message id="label_message_warning">
        <source>Warnings</source>
        <translation>Warnungen</translation>
    </message>
    <message id="label_message_information">
        <source>Information</source>
        <translation>Informationen</translation>
    </message>
    <message id="button_message_log">
        <source>Message log</source>
        <translation>Meldungsprotokoll</translation>
    </message>
    <message id="button_audit_log">
        <source>Audit log</source>
        <translation>Audit-Protokoll</translation>
    </message>
    <message id="tool_button_confirm_repair">
        <source>Confirm repair</source>
        <translation>Reparatur bestätigen</translation>
    </message>
    <message id="label_device_health">
        <source>Device health</source>
        <translation>Gerätezustand</translation>
    </message>
    <message id="label_relais_switch_cycles">
        <source>Relay switch cycles</source>
        <translation>Relais-Schaltspiele</translation>
    </message>
    <message id="label_dev_temp_current">
        <source>Device temperature</source>
        <translation>Gerätetemperatur</translation>
    </message>
    <message id="label_dev_temp_maximum_recorded">
        <source>Highest recorded temperature</source>
        <translation>Höchste gemessene Temperatur</translation>
    </message>
    <message id="label_dev_temp_minimum_recorded">
        <source>Lowest recorded temperature</source>
        <translation>Niedrigste gemessene Temperatur</translation>
    </message>
    <message id="label_device_settings">
        <source>Device settings</source>
        <translation>Geräteeinstellungen</translation>
    </message>
    <message id="label_weight_uv">
        <source>UV weight</source>
        <translation>UV-Gewichtung</translation>
    </message>
    <message id="label_weight_ir">
        <source>IR weight</source>
        <translation>IR-Gewichtung</translation>
    </message>
    <message id="tool_button_reload">
        <source>Reload</source>
        <translation>Neu laden</translation>
    </message>
    <message id="label_device_info">
        <source>Device information</source>
        <translation>Geräteinformationen</translation>
    </message>
    <message id="label_total_time">
        <source>Total time:</source>
        <translation>Gesamtzeit:</translation>
    </message>
    <message id="label_time_in_state_flame_on">
        <source>Time with flame</source>
        <translation>Zeit mit Flamme</translation>
    </message>
    <message id="label_time_in_state_flame_off">
        <source>Time without flame</source>
        <translation>Zeit ohne Flamme</translation>
    </message>
    <message id="label_firmware_versions">
        <source>Firmware versions</source>
        <translation>Firmware-Versionen</translation>
    </message>
    <message id="label_bootloader">
        <source>Boot loader</source>
        <translation>Bootloader</translation>
    </message>
    <message id="tool_button_firmware_update">
        <source>Update</source>
        <translation>Aktualisieren</translation>
    </message>
    <message id="label_state_flame_on">
        <source>Flame on</source>
        <translation>Flamme an</translation>
    </message>
    <message id="label_state_flame_off">
        <source>Flame off</source>
        <translation>Flamme aus</translation>
    </message>
    <message id="label_state_error">
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message id="label_state_warning">
        <source>Warning</source>
        <translation>Warnung</translation>
    </message>
    <message id="label_state_information">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="help_text_state_flame_on">
        <source>The device detects a flame: the flame intensity is above the switching threshold of the active range.</source>
        <translation>Das Gerät erkennt eine Flamme: Die Flammenintensität liegt über der Schaltschwelle des aktiven Bereichs.</translation>
    </message>
    <message id="help_text_state_flame_off">
        <source>The device detects no flame: the flame intensity is below the switching threshold of the active range.</source>
        <translation>Das Gerät erkennt keine Flamme: Die Flammenintensität liegt unter der Schaltschwelle des aktiven Bereichs.</translation>
    </message>
    <message id="help_text_state_error">
        <source>The device reports an error. The list of messages names it; the message log tells when it came.</source>
        <translation>Das Gerät meldet einen Fehler. Die Meldungsliste nennt ihn, das Meldungsprotokoll zeigt, wann er auftrat.</translation>
    </message>
    <message id="help_text_state_warning">
        <source>The device reports a warning. It keeps working, but the cause should be looked at.</source>
        <translation>Das Gerät meldet eine Warnung. Es arbeitet weiter, die Ursache sollte aber geprüft werden.</translation>
    </message>
    <message id="help_text_state_information">
        <source>The device reports information about its state. Nothing needs to be done.</source>
        <translation>Das Gerät meldet eine Information zu seinem Zustand. Es ist nichts zu tun.</translation>
    </message>
    <message id="screen_title_orvan_service">
        <source>Orvan Service</source>
        <translation>Orvan-Service</translation>
    </message>
    <message id="label_device_temperature_heading">
        <source>Device temperature</source>
        <translation>Gerätetemperatur</translation>
    </message>
    <message id="label_temperature_history">
        <source>Temperature history</source>
        <translation>Temperaturverlauf</translation>
    </message>
    <message id="label_message_counter_heading">
        <source>Message counter</source>
        <translation>Meldungszähler</translation>
    </message>
    <message id="label_manufacturer_functions">
        <source>Manufacturer functions</source>
        <translation>Herstellerfunktionen</translation>
    </message>
    <message id="label_temperature_range">
        <source>Temperature range</source>
        <translation>Temperaturbereich</translation>
    </message>
    <message id="label_duration">
        <source>Duration</source>
        <translation>Dauer</translation>
    </message>
    <message id="label_reset_temp_log">
        <source>Reset temperature log</source>
        <translation>Temperaturprotokoll zurücksetzen</translation>
    </message>
    <message id="label_reset_message_counter">
        <source>Reset message counters</source>
        <translation>Meldungszähler zurücksetzen</translation>
    </message>
    <message id="label_reset_switch_counter">
        <source>Reset relay switch cycles</source>
        <translation>Relais-Schaltspiele zurücksetzen</translation>
    </message>
    <message id="tool_button_reset">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="text_service_reset_question">
        <source>The device clears these values for good. Reset now?</source>
        <translation>Das Gerät löscht diese Werte endgültig. Jetzt zurücksetzen?</translation>
    </message>
    <message id="text_service_reset_succeeded">
        <source>The device has carried out the reset.</source>
        <translation>Das Gerät hat zurückgesetzt.</translation>
    </message>
    <message id="text_service_reset_failed">
        <source>The reset failed: the device refused it or could not be reached. Nothing was reset.</source>
        <translation>Das Zurücksetzen ist fehlgeschlagen: Das Gerät hat es abgelehnt oder war nicht erreichbar. Es wurde nichts zurückgesetzt.</translation>
    </message>
    <message id="text_live_values_not_current">
        <source>Not current: the device state could not be read.</source>
        <translation>Nicht aktuell: Der Gerätezustand konnte nicht gelesen werden.</translation>
    </message>
</context>
</TS>

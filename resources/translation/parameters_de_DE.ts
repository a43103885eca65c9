<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="param_name_modbus_address">
        <source>Modbus address</source>
        <translation>Modbus-Adresse</translation>
    </message>
    <message id="param_name_modbus_com_settings">
        <source>Modbus communication settings</source>
        <translation>Modbus-Kommunikationseinstellungen</translation>
    </message>
    <message id="param_name_modbus_timeout">
        <source>Modbus timeout</source>
        <translation>Modbus-Zeitüberschreitung</translation>
    </message>
    <message id="param_name_usb_timeout">
        <source>USB timeout</source>
        <translation>USB-Zeitüberschreitung</translation>
    </message>
    <message id="param_name_modbus_termination">
        <source>Modbus termination</source>
        <translation>Modbus-Busabschluss</translation>
    </message>
    <message id="param_name_output_type_code" numerus="yes">
        <source>Output %n: type</source>
        <translation>
            <numerusform>Ausgang %n: Typ</numerusform>
            <numerusform>Ausgang %n: Typ</numerusform>
        </translation>
    </message>
    <message id="param_name_output_integration_time" numerus="yes">
        <source>Output %n: integration time</source>
        <translation>
            <numerusform>Ausgang %n: Integrationszeit</numerusform>
            <numerusform>Ausgang %n: Integrationszeit</numerusform>
        </translation>
    </message>
    <message id="param_name_output_signal_range_start" numerus="yes">
        <source>Output %n: signal range start</source>
        <translation>
            <numerusform>Ausgang %n: Signalbereich Anfang</numerusform>
            <numerusform>Ausgang %n: Signalbereich Anfang</numerusform>
        </translation>
    </message>
    <message id="param_name_output_signal_range_end" numerus="yes">
        <source>Output %n: signal range end</source>
        <translation>
            <numerusform>Ausgang %n: Signalbereich Ende</numerusform>
            <numerusform>Ausgang %n: Signalbereich Ende</numerusform>
        </translation>
    </message>
    <message id="param_name_error_current" numerus="yes">
        <source>Output %n: error current</source>
        <translation>
            <numerusform>Ausgang %n: Fehlerstrom</numerusform>
            <numerusform>Ausgang %n: Fehlerstrom</numerusform>
        </translation>
    </message>
    <message id="param_name_error_current_setup" numerus="yes">
        <source>Output %n: error current during setup</source>
        <translation>
            <numerusform>Ausgang %n: Fehlerstrom während der Einrichtung</numerusform>
            <numerusform>Ausgang %n: Fehlerstrom während der Einrichtung</numerusform>
        </translation>
    </message>
    <message id="param_name_current_range">
        <source>Current range</source>
        <translation>Strombereich</translation>
    </message>
    <message id="parameter_group_safety_common">
        <source>Common safety settings</source>
        <translation>Allgemeine Sicherheitseinstellungen</translation>
    </message>
    <message id="parameter_group_range_independent">
        <source>Range-independent settings</source>
        <translation>Bereichsunabhängige Einstellungen</translation>
    </message>
    <message id="parameter_group_range_a">
        <source>Range A</source>
        <translation>Bereich A</translation>
    </message>
    <message id="parameter_group_range_b">
        <source>Range B</source>
        <translation>Bereich B</translation>
    </message>
    <message id="parameter_group_range_c">
        <source>Range C</source>
        <translation>Bereich C</translation>
    </message>
    <message id="parameter_group_range_d">
        <source>Range D</source>
        <translation>Bereich D</translation>
    </message>
    <message id="parameter_group_filter_amplitudes">
        <source>Filter amplitudes</source>
        <translation>Filteramplituden</translation>
    </message>
    <message id="parameter_group_gain_control">
        <source>Gain control</source>
        <translation>Verstärkungsregelung</translation>
    </message>
    <message id="parameter_group_bus_settings">
        <source>Bus settings</source>
        <translation>Buseinstellungen</translation>
    </message>
    <message id="parameter_group_current_output_settings">
        <source>Current output settings</source>
        <translation>Stromausgangseinstellungen</translation>
    </message>
    <message id="parameter_group_measurements">
        <source>Measurements</source>
        <translation>Messwerte</translation>
    </message>
    <message id="safety_param_name_threshold">
        <source>Intensity threshold</source>
        <translation>Intensitätsschwelle</translation>
    </message>
    <message id="safety_param_name_filter_uv">
        <source>UV filter</source>
        <translation>UV-Filter</translation>
    </message>
    <message id="safety_param_name_filter_ir">
        <source>IR filter</source>
        <translation>IR-Filter</translation>
    </message>
    <message id="safety_param_name_weight_uv">
        <source>UV weight</source>
        <translation>UV-Gewichtung</translation>
    </message>
    <message id="safety_param_name_ffdt">
        <source>Flame failure detection time (FFDT)</source>
        <translation>Flammenausfall-Erkennungszeit (FFDT)</translation>
    </message>
    <message id="safety_param_name_max_gain_uv">
        <source>Maximum UV gain</source>
        <translation>Maximale UV-Verstärkung</translation>
    </message>
    <message id="safety_param_name_max_gain_ir">
        <source>Maximum IR gain</source>
        <translation>Maximale IR-Verstärkung</translation>
    </message>
    <message id="safety_param_name_turn_on_time">
        <source>Turn-on time</source>
        <translation>Einschaltzeit</translation>
    </message>
    <message id="safety_param_name_turn_on_stability">
        <source>Turn-on stability</source>
        <translation>Einschaltstabilität</translation>
    </message>
    <message id="safety_param_name_threshold_hysteresis">
        <source>Threshold hysteresis</source>
        <translation>Schwellenhysterese</translation>
    </message>
    <message id="safety_param_name_block_threshold">
        <source>Block threshold</source>
        <translation>Blockierschwelle</translation>
    </message>
    <message id="safety_param_name_block_threshold_hysteresis">
        <source>Block threshold hysteresis</source>
        <translation>Hysterese der Blockierschwelle</translation>
    </message>
    <message id="safety_param_name_pulse_rate_start">
        <source>Pulse rate start value</source>
        <translation>Pulsrate Startwert</translation>
    </message>
    <message id="safety_param_name_pulse_rate_end">
        <source>Pulse rate end value</source>
        <translation>Pulsrate Endwert</translation>
    </message>
    <message id="safety_param_name_reset_switch_counter">
        <source>Reset switching counter</source>
        <translation>Schaltzähler zurücksetzen</translation>
    </message>
    <message id="safety_param_name_kivo_time">
        <source>Kivo time</source>
        <translation>Kivo-Zeit</translation>
    </message>
    <message id="safety_param_name_error_disposal_conf">
        <source>Error handling configuration</source>
        <translation>Konfiguration der Fehlerbehandlung</translation>
    </message>
    <message id="safety_param_name_non_volatile_lockout">
        <source>Non-volatile lockout</source>
        <translation>Nichtflüchtige Verriegelung</translation>
    </message>
    <message id="safety_param_name_update_enable">
        <source>Firmware update enable</source>
        <translation>Freigabe des Firmware-Updates</translation>
    </message>
    <message id="safety_param_name_harmonic_test">
        <source>Harmonic test</source>
        <translation>Oberwellentest</translation>
    </message>
    <message id="safety_param_name_force_failure_shutdown">
        <source>Forced shutdown on failure</source>
        <translation>Erzwungene Abschaltung bei Fehler</translation>
    </message>
</context>
</TS>

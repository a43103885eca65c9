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
        <source>Modbus time out</source>
        <translation>Modbus-Zeitüberschreitung</translation>
    </message>
    <message id="param_name_usb_timeout">
        <source>USB time out</source>
        <translation>USB-Zeitüberschreitung</translation>
    </message>
    <message id="param_name_modbus_termination">
        <source>Modbus termination</source>
        <translation>Modbus-Busabschluss</translation>
    </message>
    <message id="param_name_output_type_code" numerus="yes">
        <source>Output signal %n</source>
        <translation>
            <numerusform>Ausgangssignal %n</numerusform>
            <numerusform>Ausgangssignal %n</numerusform>
        </translation>
    </message>
    <message id="param_name_output_integration_time" numerus="yes">
        <source>Integration time %n</source>
        <translation>
            <numerusform>Integrationszeit %n</numerusform>
            <numerusform>Integrationszeit %n</numerusform>
        </translation>
    </message>
    <message id="param_name_output_signal_range_start" numerus="yes">
        <source>Signal range - start value %n</source>
        <translation>
            <numerusform>Signalbereich - Startwert %n</numerusform>
            <numerusform>Signalbereich - Startwert %n</numerusform>
        </translation>
    </message>
    <message id="param_name_output_signal_range_end" numerus="yes">
        <source>Signal range - end value %n</source>
        <translation>
            <numerusform>Signalbereich - Endwert %n</numerusform>
            <numerusform>Signalbereich - Endwert %n</numerusform>
        </translation>
    </message>
    <message id="param_name_error_current" numerus="yes">
        <source>Error current value %n</source>
        <translation>
            <numerusform>Fehlerstromwert %n</numerusform>
            <numerusform>Fehlerstromwert %n</numerusform>
        </translation>
    </message>
    <message id="param_name_error_current_setup" numerus="yes">
        <source>Error current %n</source>
        <translation>
            <numerusform>Fehlerstrom %n</numerusform>
            <numerusform>Fehlerstrom %n</numerusform>
        </translation>
    </message>
    <message id="param_name_current_output_channel" numerus="yes">
        <source>Channel of current output %n</source>
        <translation>
            <numerusform>Kanal des Stromausgangs %n</numerusform>
            <numerusform>Kanal des Stromausgangs %n</numerusform>
        </translation>
    </message>
    <message id="param_name_current_range">
        <source>Current output range</source>
        <translation>Stromausgangsbereich</translation>
    </message>
    <message id="parameter_group_safety_common">
        <source>Common safety settings</source>
        <translation>Allgemeine Sicherheitseinstellungen</translation>
    </message>
    <message id="parameter_group_range_independent">
        <source>Safety parameter - Range independent</source>
        <translation>Sicherheitsparameter - Bereichsunabhängig</translation>
    </message>
    <message id="parameter_group_range_a">
        <source>Safety parameter - Range A</source>
        <translation>Sicherheitsparameter - Bereich A</translation>
    </message>
    <message id="parameter_group_range_b">
        <source>Safety parameter - Range B</source>
        <translation>Sicherheitsparameter - Bereich B</translation>
    </message>
    <message id="parameter_group_range_c">
        <source>Safety parameter - Range C</source>
        <translation>Sicherheitsparameter - Bereich C</translation>
    </message>
    <message id="parameter_group_range_d">
        <source>Safety parameter - Range D</source>
        <translation>Sicherheitsparameter - Bereich D</translation>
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
        <source>Communication settings</source>
        <translation>Kommunikationseinstellungen</translation>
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
        <source>Intensity switching threshold</source>
        <translation>Intensitätsschaltschwelle</translation>
    </message>
    <message id="safety_param_name_filter_uv">
        <source>UV channel filter</source>
        <translation>Filter des UV-Kanals</translation>
    </message>
    <message id="safety_param_name_filter_ir">
        <source>IR channel filter</source>
        <translation>Filter des IR-Kanals</translation>
    </message>
    <message id="safety_param_name_weight_uv">
        <source>UV photodiode measuring signal share</source>
        <translation>Messsignalanteil der UV-Fotodiode</translation>
    </message>
    <message id="safety_param_name_ffdt">
        <source>Flame failure detection time</source>
        <translation>Flammenausfall-Erkennungszeit</translation>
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
        <source>Switch-on period</source>
        <translation>Einschaltdauer</translation>
    </message>
    <message id="safety_param_name_turn_on_stability">
        <source>Switch-on stability</source>
        <translation>Einschaltstabilität</translation>
    </message>
    <message id="safety_param_name_threshold_hysteresis">
        <source>Hysteresis of intensity switching threshold</source>
        <translation>Hysterese der Intensitätsschaltschwelle</translation>
    </message>
    <message id="safety_param_name_block_threshold">
        <source>Block intensity switching threshold</source>
        <translation>Schaltschwelle der Blockintensität</translation>
    </message>
    <message id="safety_param_name_block_threshold_hysteresis">
        <source>Hysteresis of block intensity switching threshold</source>
        <translation>Hysterese der Schaltschwelle der Blockintensität</translation>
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
        <source>Maximum time for single channel continued operation</source>
        <translation>Maximale Dauer des einkanaligen Weiterbetriebs</translation>
    </message>
    <message id="safety_param_name_error_disposal_conf">
        <source>Error handling configuration</source>
        <translation>Konfiguration der Fehlerbehandlung</translation>
    </message>
    <message id="safety_param_name_non_volatile_lockout">
        <source>Non volatile lock out</source>
        <translation>Nichtflüchtige Verriegelung</translation>
    </message>
    <message id="safety_param_name_update_enable">
        <source>Firmware update enable</source>
        <translation>Freigabe des Firmware-Updates</translation>
    </message>
    <message id="safety_param_name_harmonic_test">
        <source>Harmonic signal detection</source>
        <translation>Erkennung harmonischer Signale</translation>
    </message>
    <message id="safety_param_name_force_failure_shutdown">
        <source>Forced shutdown on failure</source>
        <translation>Erzwungene Abschaltung bei Fehler</translation>
    </message>
</context>
</TS>

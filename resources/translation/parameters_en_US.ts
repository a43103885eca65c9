<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="param_name_modbus_address">
        <source>Modbus address</source>
        <translation>Modbus address</translation>
    </message>
    <message id="param_name_modbus_com_settings">
        <source>Modbus communication settings</source>
        <translation>Modbus communication settings</translation>
    </message>
    <message id="param_name_modbus_timeout">
        <source>Modbus timeout</source>
        <translation>Modbus timeout</translation>
    </message>
    <message id="param_name_usb_timeout">
        <source>USB timeout</source>
        <translation>USB timeout</translation>
    </message>
    <message id="param_name_modbus_termination">
        <source>Modbus termination</source>
        <translation>Modbus termination</translation>
    </message>
    <message id="param_name_output_type_code" numerus="yes">
        <source>Output %n: type</source>
        <translation>
            <numerusform>Output %n: type</numerusform>
            <numerusform>Output %n: type</numerusform>
        </translation>
    </message>
    <message id="param_name_output_integration_time" numerus="yes">
        <source>Output %n: integration time</source>
        <translation>
            <numerusform>Output %n: integration time</numerusform>
            <numerusform>Output %n: integration time</numerusform>
        </translation>
    </message>
    <message id="param_name_output_signal_range_start" numerus="yes">
        <source>Output %n: signal range start</source>
        <translation>
            <numerusform>Output %n: signal range start</numerusform>
            <numerusform>Output %n: signal range start</numerusform>
        </translation>
    </message>
    <message id="param_name_output_signal_range_end" numerus="yes">
        <source>Output %n: signal range end</source>
        <translation>
            <numerusform>Output %n: signal range end</numerusform>
            <numerusform>Output %n: signal range end</numerusform>
        </translation>
    </message>
    <message id="param_name_error_current" numerus="yes">
        <source>Output %n: error current</source>
        <translation>
            <numerusform>Output %n: error current</numerusform>
            <numerusform>Output %n: error current</numerusform>
        </translation>
    </message>
    <message id="param_name_error_current_setup" numerus="yes">
        <source>Output %n: error current during setup</source>
        <translation>
            <numerusform>Output %n: error current during setup</numerusform>
            <numerusform>Output %n: error current during setup</numerusform>
        </translation>
    </message>
    <message id="param_name_current_range">
        <source>Current range</source>
        <translation>Current range</translation>
    </message>
    <message id="parameter_group_safety_common">
        <source>Common safety settings</source>
        <translation>Common safety settings</translation>
    </message>
    <message id="parameter_group_range_independent">
        <source>Range-independent settings</source>
        <translation>Range-independent settings</translation>
    </message>
    <message id="parameter_group_range_a">
        <source>Range A</source>
        <translation>Range A</translation>
    </message>
    <message id="parameter_group_range_b">
        <source>Range B</source>
        <translation>Range B</translation>
    </message>
    <message id="parameter_group_range_c">
        <source>Range C</source>
        <translation>Range C</translation>
    </message>
    <message id="parameter_group_range_d">
        <source>Range D</source>
        <translation>Range D</translation>
    </message>
    <message id="parameter_group_filter_amplitudes">
        <source>Filter amplitudes</source>
        <translation>Filter amplitudes</translation>
    </message>
    <message id="parameter_group_gain_control">
        <source>Gain control</source>
        <translation>Gain control</translation>
    </message>
    <message id="parameter_group_bus_settings">
        <source>Bus settings</source>
        <translation>Bus settings</translation>
    </message>
    <message id="parameter_group_current_output_settings">
        <source>Current output settings</source>
        <translation>Current output settings</translation>
    </message>
    <message id="parameter_group_measurements">
        <source>Measurements</source>
        <translation>Measurements</translation>
    </message>
    <message id="safety_param_name_threshold">
        <source>Intensity threshold</source>
        <translation>Intensity threshold</translation>
    </message>
    <message id="safety_param_name_filter_uv">
        <source>UV filter</source>
        <translation>UV filter</translation>
    </message>
    <message id="safety_param_name_filter_ir">
        <source>IR filter</source>
        <translation>IR filter</translation>
    </message>
    <message id="safety_param_name_weight_uv">
        <source>UV weight</source>
        <translation>UV weight</translation>
    </message>
    <message id="safety_param_name_ffdt">
        <source>Flame failure detection time (FFDT)</source>
        <translation>Flame failure detection time (FFDT)</translation>
    </message>
    <message id="safety_param_name_max_gain_uv">
        <source>Maximum UV gain</source>
        <translation>Maximum UV gain</translation>
    </message>
    <message id="safety_param_name_max_gain_ir">
        <source>Maximum IR gain</source>
        <translation>Maximum IR gain</translation>
    </message>
    <message id="safety_param_name_turn_on_time">
        <source>Turn-on time</source>
        <translation>Turn-on time</translation>
    </message>
    <message id="safety_param_name_turn_on_stability">
        <source>Turn-on stability</source>
        <translation>Turn-on stability</translation>
    </message>
    <message id="safety_param_name_threshold_hysteresis">
        <source>Threshold hysteresis</source>
        <translation>Threshold hysteresis</translation>
    </message>
    <message id="safety_param_name_block_threshold">
        <source>Block threshold</source>
        <translation>Block threshold</translation>
    </message>
    <message id="safety_param_name_block_threshold_hysteresis">
        <source>Block threshold hysteresis</source>
        <translation>Block threshold hysteresis</translation>
    </message>
    <message id="safety_param_name_pulse_rate_start">
        <source>Pulse rate start value</source>
        <translation>Pulse rate start value</translation>
    </message>
    <message id="safety_param_name_pulse_rate_end">
        <source>Pulse rate end value</source>
        <translation>Pulse rate end value</translation>
    </message>
    <message id="safety_param_name_reset_switch_counter">
        <source>Reset switching counter</source>
        <translation>Reset switching counter</translation>
    </message>
    <message id="safety_param_name_kivo_time">
        <source>Kivo time</source>
        <translation>Kivo time</translation>
    </message>
    <message id="safety_param_name_error_disposal_conf">
        <source>Error handling configuration</source>
        <translation>Error handling configuration</translation>
    </message>
    <message id="safety_param_name_non_volatile_lockout">
        <source>Non-volatile lockout</source>
        <translation>Non-volatile lockout</translation>
    </message>
    <message id="safety_param_name_update_enable">
        <source>Firmware update enable</source>
        <translation>Firmware update enable</translation>
    </message>
    <message id="safety_param_name_harmonic_test">
        <source>Harmonic test</source>
        <translation>Harmonic test</translation>
    </message>
    <message id="safety_param_name_force_failure_shutdown">
        <source>Forced shutdown on failure</source>
        <translation>Forced shutdown on failure</translation>
    </message>
</context>
</TS>

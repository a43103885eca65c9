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
        <source>Modbus time out</source>
        <translation>Modbus time out</translation>
    </message>
    <message id="param_name_usb_timeout">
        <source>USB time out</source>
        <translation>USB time out</translation>
    </message>
    <message id="param_name_modbus_termination">
        <source>Modbus termination</source>
        <translation>Modbus termination</translation>
    </message>
    <message id="param_name_output_type_code" numerus="yes">
        <source>Output signal %n</source>
        <translation>
            <numerusform>Output signal %n</numerusform>
            <numerusform>Output signal %n</numerusform>
        </translation>
    </message>
    <message id="param_name_output_integration_time" numerus="yes">
        <source>Integration time %n</source>
        <translation>
            <numerusform>Integration time %n</numerusform>
            <numerusform>Integration time %n</numerusform>
        </translation>
    </message>
    <message id="param_name_output_signal_range_start" numerus="yes">
        <source>Signal range - start value %n</source>
        <translation>
            <numerusform>Signal range - start value %n</numerusform>
            <numerusform>Signal range - start value %n</numerusform>
        </translation>
    </message>
    <message id="param_name_output_signal_range_end" numerus="yes">
        <source>Signal range - end value %n</source>
        <translation>
            <numerusform>Signal range - end value %n</numerusform>
            <numerusform>Signal range - end value %n</numerusform>
        </translation>
    </message>
    <message id="param_name_error_current" numerus="yes">
        <source>Error current value %n</source>
        <translation>
            <numerusform>Error current value %n</numerusform>
            <numerusform>Error current value %n</numerusform>
        </translation>
    </message>
    <message id="param_name_error_current_setup" numerus="yes">
        <source>Error current %n</source>
        <translation>
            <numerusform>Error current %n</numerusform>
            <numerusform>Error current %n</numerusform>
        </translation>
    </message>
    <message id="param_name_current_output_channel" numerus="yes">
        <source>Channel of current output %n</source>
        <translation>
            <numerusform>Channel of current output %n</numerusform>
            <numerusform>Channel of current output %n</numerusform>
        </translation>
    </message>
    <message id="param_name_current_range">
        <source>Current output range</source>
        <translation>Current output range</translation>
    </message>
    <message id="parameter_group_safety_common">
        <source>Common safety settings</source>
        <translation>Common safety settings</translation>
    </message>
    <message id="parameter_group_range_independent">
        <source>Safety parameter - Range independent</source>
        <translation>Safety parameter - Range independent</translation>
    </message>
    <message id="parameter_group_range_a">
        <source>Safety parameter - Range A</source>
        <translation>Safety parameter - Range A</translation>
    </message>
    <message id="parameter_group_range_b">
        <source>Safety parameter - Range B</source>
        <translation>Safety parameter - Range B</translation>
    </message>
    <message id="parameter_group_range_c">
        <source>Safety parameter - Range C</source>
        <translation>Safety parameter - Range C</translation>
    </message>
    <message id="parameter_group_range_d">
        <source>Safety parameter - Range D</source>
        <translation>Safety parameter - Range D</translation>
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
        <source>Communication settings</source>
        <translation>Communication settings</translation>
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
        <source>Intensity switching threshold</source>
        <translation>Intensity switching threshold</translation>
    </message>
    <message id="safety_param_name_filter_uv">
        <source>UV channel filter</source>
        <translation>UV channel filter</translation>
    </message>
    <message id="safety_param_name_filter_ir">
        <source>IR channel filter</source>
        <translation>IR channel filter</translation>
    </message>
    <message id="safety_param_name_weight_uv">
        <source>UV photodiode measuring signal share</source>
        <translation>UV photodiode measuring signal share</translation>
    </message>
    <message id="safety_param_name_ffdt">
        <source>Flame failure detection time</source>
        <translation>Flame failure detection time</translation>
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
        <source>Switch-on period</source>
        <translation>Switch-on period</translation>
    </message>
    <message id="safety_param_name_turn_on_stability">
        <source>Switch-on stability</source>
        <translation>Switch-on stability</translation>
    </message>
    <message id="safety_param_name_threshold_hysteresis">
        <source>Hysteresis of intensity switching threshold</source>
        <translation>Hysteresis of intensity switching threshold</translation>
    </message>
    <message id="safety_param_name_block_threshold">
        <source>Block intensity switching threshold</source>
        <translation>Block intensity switching threshold</translation>
    </message>
    <message id="safety_param_name_block_threshold_hysteresis">
        <source>Hysteresis of block intensity switching threshold</source>
        <translation>Hysteresis of block intensity switching threshold</translation>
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
        <source>Maximum time for single channel continued operation</source>
        <translation>Maximum time for single channel continued operation</translation>
    </message>
    <message id="safety_param_name_error_disposal_conf">
        <source>Error handling configuration</source>
        <translation>Error handling configuration</translation>
    </message>
    <message id="safety_param_name_non_volatile_lockout">
        <source>Non volatile lock out</source>
        <translation>Non volatile lock out</translation>
    </message>
    <message id="safety_param_name_update_enable">
        <source>Firmware update enable</source>
        <translation>Firmware update enable</translation>
    </message>
    <message id="safety_param_name_harmonic_test">
        <source>Harmonic signal detection</source>
        <translation>Harmonic signal detection</translation>
    </message>
    <message id="safety_param_name_force_failure_shutdown">
        <source>Forced shutdown on failure</source>
        <translation>Forced shutdown on failure</translation>
    </message>
</context>
</TS>

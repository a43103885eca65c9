<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="label_operation_mode">
        <source>Operation mode</source>
        <translation>Operation mode</translation>
    </message>
    <message id="label_single_channel_count_down">
        <source>Single-channel operation ends in</source>
        <translation>Single-channel operation ends in</translation>
    </message>
    <message id="label_message_critical_error">
        <source>Critical errors</source>
        <translation>Critical errors</translation>
    </message>
    <message id="label_message_simple_error">
        <source>Errors</source>
        <translation>Errors</translation>
    </message>
    <message id="label_message_warning">
        <source>Warnings</source>
        <translation>Warnings</translation>
    </message>
    <message id="label_message_information">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="button_message_log">
        <source>Message log</source>
        <translation>Message log</translation>
    </message>
    <message id="button_audit_log">
        <source>Audit log</source>
        <translation>Audit log</translation>
    </message>
    <message id="tool_button_confirm_repair">
        <source>Confirm repair</source>
        <translation>Confirm repair</translation>
    </message>
    <message id="label_device_health">
        <source>Device health</source>
        <translation>Device health</translation>
    </message>
    <message id="label_relais_switch_cycles">
        <source>Relay switch cycles</source>
        <translation>Relay switch cycles</translation>
    </message>
    <message id="label_dev_temp_current">
        <source>Device temperature</source>
        <translation>Device temperature</translation>
    </message>
    <message id="label_dev_temp_maximum_recorded">
        <source>Highest recorded temperature</source>
        <translation>Highest recorded temperature</translation>
    </message>
    <message id="label_dev_temp_minimum_recorded">
        <source>Lowest recorded temperature</source>
        <translation>Lowest recorded temperature</translation>
    </message>
    <message id="label_device_settings">
        <source>Device settings</source>
        <translation>Device settings</translation>
    </message>
    <message id="label_weight_uv">
        <source>UV weight</source>
        <translation>UV weight</translation>
    </message>
    <message id="label_weight_ir">
        <source>IR weight</source>
        <translation>IR weight</translation>
    </message>
    <message id="tool_button_reload">
        <source>Reload</source>
        <translation>Reload</translation>
    </message>
    <message id="label_device_info">
        <source>Device information</source>
        <translation>Device information</translation>
    </message>
    <message id="label_total_time">
        <source>Total time:</source>
        <translation>Total time:</translation>
    </message>
    <message id="label_time_in_state_flame_on">
        <source>Time with flame</source>
        <translation>Time with flame</translation>
    </message>
    <message id="label_time_in_state_flame_off">
        <source>Time without flame</source>
        <translation>Time without flame</translation>
    </message>
    <message id="label_firmware_versions">
        <source>Firmware versions</source>
        <translation>Firmware versions</translation>
    </message>
    <message id="label_bootloader">
        <source>Boot loader</source>
        <translation>Boot loader</translation>
    </message>
    <message id="tool_button_firmware_update">
        <source>Update</source>
        <translation>Update</translation>
    </message>
    <message id="label_state_flame_on">
        <source>Flame on</source>
        <translation>Flame on</translation>
    </message>
    <message id="label_state_flame_off">
        <source>Flame off</source>
        <translation>Flame off</translation>
    </message>
    <message id="label_state_error">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="label_state_warning">
        <source>Warning</source>
        <translation>Warning</translation>
    </message>
    <message id="label_state_information">
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message id="help_text_state_flame_on">
        <source>The device detects a flame: the flame intensity is above the switching threshold of the active range.</source>
        <translation>The device detects a flame: the flame intensity is above the switching threshold of the active range.</translation>
    </message>
    <message id="help_text_state_flame_off">
        <source>The device detects no flame: the flame intensity is below the switching threshold of the active range.</source>
        <translation>The device detects no flame: the flame intensity is below the switching threshold of the active range.</translation>
    </message>
    <message id="help_text_state_error">
        <source>The device reports an error. The list of messages names it; the message log tells when it came.</source>
        <translation>The device reports an error. The list of messages names it; the message log tells when it came.</translation>
    </message>
    <message id="help_text_state_warning">
        <source>The device reports a warning. It keeps working, but the cause should be looked at.</source>
        <translation>The device reports a warning. It keeps working, but the cause should be looked at.</translation>
    </message>
    <message id="help_text_state_information">
        <source>The device reports information about its state. Nothing needs to be done.</source>
        <translation>The device reports information about its state. Nothing needs to be done.</translation>
    </message>
    <message id="screen_title_orvan_service">
        <source>Orvan Service</source>
        <translation>Orvan Service</translation>
    </message>
    <message id="label_device_temperature_heading">
        <source>Device temperature</source>
        <translation>Device temperature</translation>
    </message>
    <message id="label_temperature_history">
        <source>Temperature history</source>
        <translation>Temperature history</translation>
    </message>
    <message id="label_message_counter_heading">
        <source>Message counter</source>
        <translation>Message counter</translation>
    </message>
    <message id="label_manufacturer_functions">
        <source>Manufacturer functions</source>
        <translation>Manufacturer functions</translation>
    </message>
    <message id="label_temperature_range">
        <source>Temperature range</source>
        <translation>Temperature range</translation>
    </message>
    <message id="label_duration">
        <source>Duration</source>
        <translation>Duration</translation>
    </message>
    <message id="label_reset_temp_log">
        <source>Reset temperature log</source>
        <translation>Reset temperature log</translation>
    </message>
    <message id="label_reset_message_counter">
        <source>Reset message counters</source>
        <translation>Reset message counters</translation>
    </message>
    <message id="label_reset_switch_counter">
        <source>Reset relay switch cycles</source>
        <translation>Reset relay switch cycles</translation>
    </message>
    <message id="tool_button_reset">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="text_service_reset_question">
        <source>The device clears these values for good. Reset now?</source>
        <translation>The device clears these values for good. Reset now?</translation>
    </message>
    <message id="text_service_reset_succeeded">
        <source>The device has carried out the reset.</source>
        <translation>The device has carried out the reset.</translation>
    </message>
    <message id="text_service_reset_failed">
        <source>The reset failed: the device refused it or could not be reached. Nothing was reset.</source>
        <translation>The reset failed: the device refused it or could not be reached. Nothing was reset.</translation>
    </message>
    <message id="text_live_values_not_current">
        <source>Not current: the device state could not be read.</source>
        <translation>Not current: the device state could not be read.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="warning_measure_upper_limit_active" numerus="yes">
        <source>Measuring value %n: upper limit active</source>
        <translation>
            <numerusform>Measuring value %n: upper limit active</numerusform>
            <numerusform>Measuring value %n: upper limit active</numerusform>
        </translation>
    </message>
    <message id="warning_measure_lower_limit_active" numerus="yes">
        <source>Measuring value %n: lower limit active</source>
        <translation>
            <numerusform>Measuring value %n: lower limit active</numerusform>
            <numerusform>Measuring value %n: lower limit active</numerusform>
        </translation>
    </message>
    <message id="critical_error_mc_periferal">
        <source>Microcontroller peripheral fault</source>
        <translation>Microcontroller peripheral fault</translation>
    </message>
    <message id="critical_error_explanation_mc_periferal">
        <source>The test of the safety microcontrollers' peripherals (memory, timers, converters) failed.</source>
        <translation>The test of the safety microcontrollers' peripherals (memory, timers, converters) failed.</translation>
    </message>
    <message id="critical_error_coa_mc_periferal">
        <source>Restart the device. If the error persists, replace the device.</source>
        <translation>Restart the device. If the error persists, replace the device.</translation>
    </message>
    <message id="critical_error_mc_plausi_tests">
        <source>Microcontroller plausibility test failed</source>
        <translation>Microcontroller plausibility test failed</translation>
    </message>
    <message id="critical_error_explanation_mc_plausi_tests">
        <source>The safety microcontrollers found implausible internal values.</source>
        <translation>The safety microcontrollers found implausible internal values.</translation>
    </message>
    <message id="critical_error_coa_mc_plausi_tests">
        <source>Restart the device. If the error persists, replace the device.</source>
        <translation>Restart the device. If the error persists, replace the device.</translation>
    </message>
    <message id="critical_error_mc_self_tests">
        <source>Microcontroller self test failed</source>
        <translation>Microcontroller self test failed</translation>
    </message>
    <message id="critical_error_explanation_mc_self_tests">
        <source>A cyclic self test of a safety microcontroller failed.</source>
        <translation>A cyclic self test of a safety microcontroller failed.</translation>
    </message>
    <message id="critical_error_coa_mc_self_tests">
        <source>Restart the device. If the error persists, replace the device.</source>
        <translation>Restart the device. If the error persists, replace the device.</translation>
    </message>
    <message id="critical_error_mc_compare">
        <source>Microcontroller comparison failed</source>
        <translation>Microcontroller comparison failed</translation>
    </message>
    <message id="critical_error_explanation_mc_compare">
        <source>The two safety microcontrollers reached different results.</source>
        <translation>The two safety microcontrollers reached different results.</translation>
    </message>
    <message id="critical_error_coa_mc_compare">
        <source>Restart the device. If the error persists, replace the device.</source>
        <translation>Restart the device. If the error persists, replace the device.</translation>
    </message>
    <message id="critical_error_range_test">
        <source>Measuring range test failed</source>
        <translation>Measuring range test failed</translation>
    </message>
    <message id="critical_error_explanation_range_test">
        <source>The test of the selected measuring range failed.</source>
        <translation>The test of the selected measuring range failed.</translation>
    </message>
    <message id="critical_error_coa_range_test">
        <source>Check the range-selection inputs and their wiring, then restart the device.</source>
        <translation>Check the range-selection inputs and their wiring, then restart the device.</translation>
    </message>
    <message id="critical_error_own_other_relais">
        <source>Flame relay fault</source>
        <translation>Flame relay fault</translation>
    </message>
    <message id="critical_error_explanation_own_other_relais">
        <source>The device detected a fault of one of its flame relays.</source>
        <translation>The device detected a fault of one of its flame relays.</translation>
    </message>
    <message id="critical_error_coa_own_other_relais">
        <source>Check the relay wiring and the connected load. Restart the device; if the error persists, replace the device.</source>
        <translation>Check the relay wiring and the connected load. Restart the device; if the error persists, replace the device.</translation>
    </message>
    <message id="critical_error_own_uv_channel">
        <source>UV channel fault</source>
        <translation>UV channel fault</translation>
    </message>
    <message id="critical_error_explanation_own_uv_channel">
        <source>The UV sensor channel failed its test.</source>
        <translation>The UV sensor channel failed its test.</translation>
    </message>
    <message id="critical_error_coa_own_uv_channel">
        <source>Check the sensor window for dirt and damage and restart the device. If the error persists, replace the device.</source>
        <translation>Check the sensor window for dirt and damage and restart the device. If the error persists, replace the device.</translation>
    </message>
    <message id="critical_error_own_ir_channel">
        <source>IR channel fault</source>
        <translation>IR channel fault</translation>
    </message>
    <message id="critical_error_explanation_own_ir_channel">
        <source>The IR sensor channel failed its test.</source>
        <translation>The IR sensor channel failed its test.</translation>
    </message>
    <message id="critical_error_coa_own_ir_channel">
        <source>Check the sensor window for dirt and damage and restart the device. If the error persists, replace the device.</source>
        <translation>Check the sensor window for dirt and damage and restart the device. If the error persists, replace the device.</translation>
    </message>
    <message id="critical_error_own_uv_channel_diff">
        <source>UV channel difference</source>
        <translation>UV channel difference</translation>
    </message>
    <message id="critical_error_explanation_own_uv_channel_diff">
        <source>The two evaluations of the UV channel differ.</source>
        <translation>The two evaluations of the UV channel differ.</translation>
    </message>
    <message id="critical_error_coa_own_uv_channel_diff">
        <source>Restart the device. If the error persists, replace the device.</source>
        <translation>Restart the device. If the error persists, replace the device.</translation>
    </message>
    <message id="critical_error_own_ir_channel_diff">
        <source>IR channel difference</source>
        <translation>IR channel difference</translation>
    </message>
    <message id="critical_error_explanation_own_ir_channel_diff">
        <source>The two evaluations of the IR channel differ.</source>
        <translation>The two evaluations of the IR channel differ.</translation>
    </message>
    <message id="critical_error_coa_own_ir_channel_diff">
        <source>Restart the device. If the error persists, replace the device.</source>
        <translation>Restart the device. If the error persists, replace the device.</translation>
    </message>
    <message id="simple_error_switch_difference">
        <source>Switching difference</source>
        <translation>Switching difference</translation>
    </message>
    <message id="simple_error_explanation_classic_switch_difference">
        <source>The two flame relays did not switch alike.</source>
        <translation>The two flame relays did not switch alike.</translation>
    </message>
    <message id="simple_error_coa_classic_switch_difference">
        <source>Check the relay contacts and the wiring of the flame relays.</source>
        <translation>Check the relay contacts and the wiring of the flame relays.</translation>
    </message>
    <message id="simple_error_range_select_error">
        <source>Range selection error</source>
        <translation>Range selection error</translation>
    </message>
    <message id="simple_error_explanation_range_select_error">
        <source>The range-selection inputs name no valid measuring range or contradict each other.</source>
        <translation>The range-selection inputs name no valid measuring range or contradict each other.</translation>
    </message>
    <message id="simple_error_coa_range_select_error">
        <source>Check the signals at the range-selection inputs.</source>
        <translation>Check the signals at the range-selection inputs.</translation>
    </message>
    <message id="simple_error_single_channel_mode_active">
        <source>Single-channel mode active</source>
        <translation>Single-channel mode active</translation>
    </message>
    <message id="simple_error_explanation_single_channel_mode_active">
        <source>The device works with one sensor channel only.</source>
        <translation>The device works with one sensor channel only.</translation>
    </message>
    <message id="simple_error_coa_single_channel_mode_active">
        <source>Restore two-channel operation where the plant requires it.</source>
        <translation>Restore two-channel operation where the plant requires it.</translation>
    </message>
    <message id="simple_error_non_volatile_lockout_active">
        <source>Non-volatile lockout active</source>
        <translation>Non-volatile lockout active</translation>
    </message>
    <message id="simple_error_explanation_non_volatile_lockout_active">
        <source>The device locked out after a fault and keeps the lockout across power cycles.</source>
        <translation>The device locked out after a fault and keeps the lockout across power cycles.</translation>
    </message>
    <message id="simple_error_coa_non_volatile_lockout_active">
        <source>Find and remove the cause of the lockout, then reset the device.</source>
        <translation>Find and remove the cause of the lockout, then reset the device.</translation>
    </message>
    <message id="simple_error_update_only_safety_circuit">
        <source>Safety circuit in update mode</source>
        <translation>Safety circuit in update mode</translation>
    </message>
    <message id="simple_error_explanation_update_only_fm">
        <source>The safety circuit only accepts a firmware update.</source>
        <translation>The safety circuit only accepts a firmware update.</translation>
    </message>
    <message id="simple_error_coa_update_only_fm">
        <source>Complete the firmware update of the safety circuit.</source>
        <translation>Complete the firmware update of the safety circuit.</translation>
    </message>
    <message id="simple_error_update_enabled_safety_circuit">
        <source>Safety circuit update enabled</source>
        <translation>Safety circuit update enabled</translation>
    </message>
    <message id="simple_error_explanation_update_enabled_fm">
        <source>A firmware update of the safety circuit has been enabled.</source>
        <translation>A firmware update of the safety circuit has been enabled.</translation>
    </message>
    <message id="simple_error_coa_update_enabled_fm">
        <source>Carry out the update, or disable it again.</source>
        <translation>Carry out the update, or disable it again.</translation>
    </message>
    <message id="simple_error_first_start_after_update_safety_circuit">
        <source>First start after a safety circuit update</source>
        <translation>First start after a safety circuit update</translation>
    </message>
    <message id="simple_error_explanation_first_start_afer_update_fm">
        <source>The safety circuit runs for the first time after a firmware update.</source>
        <translation>The safety circuit runs for the first time after a firmware update.</translation>
    </message>
    <message id="simple_error_coa_first_start_afer_update_fm">
        <source>Check the device settings and confirm them.</source>
        <translation>Check the device settings and confirm them.</translation>
    </message>
    <message id="simple_error_single_channel_mode_active_relais_error">
        <source>Single-channel mode: relay error</source>
        <translation>Single-channel mode: relay error</translation>
    </message>
    <message id="simple_error_explanation_single_channel_mode_active_relais_error">
        <source>A relay error was detected while the device works with one sensor channel.</source>
        <translation>A relay error was detected while the device works with one sensor channel.</translation>
    </message>
    <message id="simple_error_coa_single_channel_mode_active_relais_error">
        <source>Check the relay and its wiring, then restart the device.</source>
        <translation>Check the relay and its wiring, then restart the device.</translation>
    </message>
    <message id="warning_system_temperature_high">
        <source>System temperature high</source>
        <translation>System temperature high</translation>
    </message>
    <message id="warning_explanation_system_temperature_high">
        <source>The temperature inside the device is above its operating range.</source>
        <translation>The temperature inside the device is above its operating range.</translation>
    </message>
    <message id="warning_coa_system_temperature_too_high">
        <source>Cool the device, for example with purge air or a heat shield.</source>
        <translation>Cool the device, for example with purge air or a heat shield.</translation>
    </message>
    <message id="warning_system_temperature_low">
        <source>System temperature low</source>
        <translation>System temperature low</translation>
    </message>
    <message id="warning_explanation_system_temperature_low">
        <source>The temperature inside the device is below its operating range.</source>
        <translation>The temperature inside the device is below its operating range.</translation>
    </message>
    <message id="warning_coa_system_temperature_too_low">
        <source>Protect the device from cold.</source>
        <translation>Protect the device from cold.</translation>
    </message>
    <message id="warning_ds_hardware_fault_3">
        <source>Communication part hardware fault</source>
        <translation>Communication part hardware fault</translation>
    </message>
    <message id="warning_explanation_ds_hardware_fault_3">
        <source>The communication part of the device reports a hardware fault.</source>
        <translation>The communication part of the device reports a hardware fault.</translation>
    </message>
    <message id="warning_coa_ds_hardware_fault_3">
        <source>Restart the device. If the warning persists, contact service.</source>
        <translation>Restart the device. If the warning persists, contact service.</translation>
    </message>
    <message id="warning_system_parameter_inoperative">
        <source>System parameters unusable</source>
        <translation>System parameters unusable</translation>
    </message>
    <message id="warning_explanation_system_parameter_inoperative">
        <source>The device's system parameters are damaged or incomplete.</source>
        <translation>The device's system parameters are damaged or incomplete.</translation>
    </message>
    <message id="warning_coa_system_parapeter_inoperative">
        <source>Restore the device settings from a saved parameter set.</source>
        <translation>Restore the device settings from a saved parameter set.</translation>
    </message>
    <message id="warning_configuration_error">
        <source>Configuration error</source>
        <translation>Configuration error</translation>
    </message>
    <message id="warning_explanation_error_in_configuration">
        <source>The device's configuration is inconsistent.</source>
        <translation>The device's configuration is inconsistent.</translation>
    </message>
    <message id="warning_coa_error_in_configuration">
        <source>Check the device settings and write them again.</source>
        <translation>Check the device settings and write them again.</translation>
    </message>
    <message id="warning_firmware_version_mismatch">
        <source>Firmware versions do not match</source>
        <translation>Firmware versions do not match</translation>
    </message>
    <message id="warning_explanation_firmware_version_mismatch">
        <source>The firmware versions of the device's processors do not belong together.</source>
        <translation>The firmware versions of the device's processors do not belong together.</translation>
    </message>
    <message id="warning_coa_firmware_version_mismatch">
        <source>Update the device's firmware to matching versions.</source>
        <translation>Update the device's firmware to matching versions.</translation>
    </message>
    <message id="warning_auth_error_ds_fm">
        <source>Internal authentication error</source>
        <translation>Internal authentication error</translation>
    </message>
    <message id="warning_explanation_auth_error_ds_fm">
        <source>The communication part and the safety circuit could not authenticate each other.</source>
        <translation>The communication part and the safety circuit could not authenticate each other.</translation>
    </message>
    <message id="warning_coa_auth_error_ds_fm">
        <source>Restart the device. If the warning persists, contact service.</source>
        <translation>Restart the device. If the warning persists, contact service.</translation>
    </message>
    <message id="warning_firmware_inoperative">
        <source>Firmware unusable</source>
        <translation>Firmware unusable</translation>
    </message>
    <message id="warning_explanation_firmware_inoperative">
        <source>A firmware image of the device is damaged.</source>
        <translation>A firmware image of the device is damaged.</translation>
    </message>
    <message id="warning_coa_firmware_inoperative">
        <source>Load the firmware again.</source>
        <translation>Load the firmware again.</translation>
    </message>
    <message id="warning_switch_cycle_limit_nearly_reached">
        <source>Switching cycle limit nearly reached</source>
        <translation>Switching cycle limit nearly reached</translation>
    </message>
    <message id="warning_explanation_switch_cycle_limit_nearly_reached">
        <source>The flame relays have nearly reached their permitted number of switching cycles.</source>
        <translation>The flame relays have nearly reached their permitted number of switching cycles.</translation>
    </message>
    <message id="warning_coa_switch_cycle_limit_nearly_reached">
        <source>Plan the replacement of the device.</source>
        <translation>Plan the replacement of the device.</translation>
    </message>
    <message id="warning_switch_cycle_limit_reached">
        <source>Switching cycle limit reached</source>
        <translation>Switching cycle limit reached</translation>
    </message>
    <message id="warning_explanation_switch_cycle_limit_reached">
        <source>The flame relays have reached their permitted number of switching cycles.</source>
        <translation>The flame relays have reached their permitted number of switching cycles.</translation>
    </message>
    <message id="warning_coa_switch_cycle_limit_reached">
        <source>Replace the device.</source>
        <translation>Replace the device.</translation>
    </message>
    <message id="warning_switch_difference">
        <source>Switching difference</source>
        <translation>Switching difference</translation>
    </message>
    <message id="warning_explanation_classic_switch_difference">
        <source>The two flame relays did not switch alike.</source>
        <translation>The two flame relays did not switch alike.</translation>
    </message>
    <message id="warning_coa_classic_switch_difference">
        <source>Check the relay contacts and the wiring of the flame relays.</source>
        <translation>Check the relay contacts and the wiring of the flame relays.</translation>
    </message>
    <message id="warning_harmonic_signal_detected">
        <source>Harmonic signal detected</source>
        <translation>Harmonic signal detected</translation>
    </message>
    <message id="warning_explanation_harmonic_signal_detected">
        <source>The sensor signal contains a periodic component, for example from a lamp flickering with the mains frequency.</source>
        <translation>The sensor signal contains a periodic component, for example from a lamp flickering with the mains frequency.</translation>
    </message>
    <message id="warning_coa_harmonic_signal_detected">
        <source>Look for interfering light sources and shield the device from them.</source>
        <translation>Look for interfering light sources and shield the device from them.</translation>
    </message>
    <message id="warning_autolearn_invalid_command">
        <source>Auto-learn: invalid command</source>
        <translation>Auto-learn: invalid command</translation>
    </message>
    <message id="warning_explanation_autolearn_invalid_command">
        <source>The device received an auto-learn command it cannot carry out.</source>
        <translation>The device received an auto-learn command it cannot carry out.</translation>
    </message>
    <message id="warning_coa_autolearn_invalid_command">
        <source>Start the auto-learn measurement again.</source>
        <translation>Start the auto-learn measurement again.</translation>
    </message>
    <message id="warning_autolearn_icom_error">
        <source>Auto-learn: internal communication error</source>
        <translation>Auto-learn: internal communication error</translation>
    </message>
    <message id="warning_explanation_autolearn_icom_error">
        <source>The internal communication failed during the auto-learn measurement.</source>
        <translation>The internal communication failed during the auto-learn measurement.</translation>
    </message>
    <message id="warning_coa_autolearn_icom_error">
        <source>Repeat the measurement.</source>
        <translation>Repeat the measurement.</translation>
    </message>
    <message id="warning_autolearn_during_device_failure">
        <source>Auto-learn during device failure</source>
        <translation>Auto-learn during device failure</translation>
    </message>
    <message id="warning_explanation_autolearn_during_device_failure">
        <source>An auto-learn measurement was started while the device reported a failure.</source>
        <translation>An auto-learn measurement was started while the device reported a failure.</translation>
    </message>
    <message id="warning_coa_autolearn_during_device_failure">
        <source>Clear the failure first, then repeat the measurement.</source>
        <translation>Clear the failure first, then repeat the measurement.</translation>
    </message>
    <message id="warning_system_temperature_too_high_for_too_long">
        <source>System temperature too high for too long</source>
        <translation>System temperature too high for too long</translation>
    </message>
    <message id="warning_explanation_system_temperature_too_high_for_too_long">
        <source>The device was operated above its temperature range for too long.</source>
        <translation>The device was operated above its temperature range for too long.</translation>
    </message>
    <message id="warning_coa_system_temperature_too_high_for_too_long">
        <source>Cool the device and check it for damage.</source>
        <translation>Cool the device and check it for damage.</translation>
    </message>
    <message id="warning_error_in_device_history">
        <source>Error in the device history</source>
        <translation>Error in the device history</translation>
    </message>
    <message id="warning_explanation_error_in_device_history">
        <source>The device's history memory contains an error.</source>
        <translation>The device's history memory contains an error.</translation>
    </message>
    <message id="warning_coa_error_in_device_history">
        <source>Contact service.</source>
        <translation>Contact service.</translation>
    </message>
    <message id="warning_update_only_com_circuit">
        <source>Communication part in update mode</source>
        <translation>Communication part in update mode</translation>
    </message>
    <message id="warning_explanation_update_only_ds">
        <source>The communication part only accepts a firmware update.</source>
        <translation>The communication part only accepts a firmware update.</translation>
    </message>
    <message id="warning_coa_update_only_ds">
        <source>Complete the firmware update of the communication part.</source>
        <translation>Complete the firmware update of the communication part.</translation>
    </message>
    <message id="warning_internal_com_error">
        <source>Internal communication error</source>
        <translation>Internal communication error</translation>
    </message>
    <message id="warning_explanation_error_internal_communication">
        <source>The communication between the device's processors failed.</source>
        <translation>The communication between the device's processors failed.</translation>
    </message>
    <message id="warning_coa_error_internal_communication">
        <source>Restart the device. If the warning persists, contact service.</source>
        <translation>Restart the device. If the warning persists, contact service.</translation>
    </message>
    <message id="warning_bluetooth_module_error">
        <source>Bluetooth module error</source>
        <translation>Bluetooth module error</translation>
    </message>
    <message id="warning_explanation_bluetooth_module_error">
        <source>The Bluetooth module does not respond.</source>
        <translation>The Bluetooth module does not respond.</translation>
    </message>
    <message id="warning_coa_bluetooth_module_error">
        <source>Restart the device; Bluetooth stays unavailable until then.</source>
        <translation>Restart the device; Bluetooth stays unavailable until then.</translation>
    </message>
    <message id="warning_bluetooth_firmware_invalid">
        <source>Bluetooth firmware invalid</source>
        <translation>Bluetooth firmware invalid</translation>
    </message>
    <message id="warning_explanation_bluetooth_firmware_invalid">
        <source>The firmware of the Bluetooth module is invalid.</source>
        <translation>The firmware of the Bluetooth module is invalid.</translation>
    </message>
    <message id="warning_coa_bluetooth_firmware_invalid">
        <source>Update the device's firmware.</source>
        <translation>Update the device's firmware.</translation>
    </message>
    <message id="warning_new_auditlog_message">
        <source>New audit log message</source>
        <translation>New audit log message</translation>
    </message>
    <message id="warning_explanation_new_auditlog_message">
        <source>The audit log holds a message that has not been read yet.</source>
        <translation>The audit log holds a message that has not been read yet.</translation>
    </message>
    <message id="warning_coa_new_auditlog_message">
        <source>Read the audit log.</source>
        <translation>Read the audit log.</translation>
    </message>
    <message id="warning_auditlog_processing_error">
        <source>Audit log processing error</source>
        <translation>Audit log processing error</translation>
    </message>
    <message id="warning_explanation_error_processing_auditlog">
        <source>The device could not process its audit log.</source>
        <translation>The device could not process its audit log.</translation>
    </message>
    <message id="warning_coa_error_processing_auditlog">
        <source>Read the audit log and contact service.</source>
        <translation>Read the audit log and contact service.</translation>
    </message>
    <message id="warning_auditlog_unread_critical_message_overwritten">
        <source>Unread critical audit log message overwritten</source>
        <translation>Unread critical audit log message overwritten</translation>
    </message>
    <message id="warning_explanation_auditlog_unread_critical_message_overwritten">
        <source>A critical audit log message was overwritten before it was read.</source>
        <translation>A critical audit log message was overwritten before it was read.</translation>
    </message>
    <message id="warning_coa_auditlog_unread_critical_message_overwritten">
        <source>Read the audit log regularly.</source>
        <translation>Read the audit log regularly.</translation>
    </message>
    <message id="warning_auditlog_warnlevel_reached_uncritical">
        <source>Audit log warning level reached: non-critical</source>
        <translation>Audit log warning level reached: non-critical</translation>
    </message>
    <message id="warning_explanation_auditlog_warning_level_uncritical">
        <source>The number of unread non-critical audit log messages has reached its warning level.</source>
        <translation>The number of unread non-critical audit log messages has reached its warning level.</translation>
    </message>
    <message id="warning_coa_auditlog_warning_level_uncritical">
        <source>Read the audit log.</source>
        <translation>Read the audit log.</translation>
    </message>
    <message id="warning_auditlog_warnlevel_reached_relevant">
        <source>Audit log warning level reached: relevant</source>
        <translation>Audit log warning level reached: relevant</translation>
    </message>
    <message id="warning_explanation_auditlog_warning_level_relevant">
        <source>The number of unread relevant audit log messages has reached its warning level.</source>
        <translation>The number of unread relevant audit log messages has reached its warning level.</translation>
    </message>
    <message id="warning_coa_auditlog_warning_level_relevant">
        <source>Read the audit log.</source>
        <translation>Read the audit log.</translation>
    </message>
    <message id="warning_auditlog_warnlevel_reached_critical">
        <source>Audit log warning level reached: critical</source>
        <translation>Audit log warning level reached: critical</translation>
    </message>
    <message id="warning_explanation_auditlog_warning_level_critical">
        <source>The number of unread critical audit log messages has reached its warning level.</source>
        <translation>The number of unread critical audit log messages has reached its warning level.</translation>
    </message>
    <message id="warning_coa_auditlog_warning_level_critical">
        <source>Read the audit log now.</source>
        <translation>Read the audit log now.</translation>
    </message>
    <message id="warning_security_functions_unlocked">
        <source>Security functions unlocked</source>
        <translation>Security functions unlocked</translation>
    </message>
    <message id="warning_explanation_security_function_unlocked">
        <source>The device's security functions are unlocked.</source>
        <translation>The device's security functions are unlocked.</translation>
    </message>
    <message id="warning_coa_security_function_unlocked">
        <source>Lock the security functions again when the work is done.</source>
        <translation>Lock the security functions again when the work is done.</translation>
    </message>
    <message id="information_startup_power_on">
        <source>Start after power-on</source>
        <translation>Start after power-on</translation>
    </message>
    <message id="information_explanation_startup_hard_reset">
        <source>The device started after its supply was switched on.</source>
        <translation>The device started after its supply was switched on.</translation>
    </message>
    <message id="information_startup_external_reset">
        <source>Start after external reset</source>
        <translation>Start after external reset</translation>
    </message>
    <message id="information_explanation_startup_soft_reset">
        <source>The device was restarted by a reset request.</source>
        <translation>The device was restarted by a reset request.</translation>
    </message>
    <message id="information_startup_watchdow_reset">
        <source>Start after watchdog reset</source>
        <translation>Start after watchdog reset</translation>
    </message>
    <message id="information_explanation_startup_watchdog_reset">
        <source>The device's watchdog restarted it.</source>
        <translation>The device's watchdog restarted it.</translation>
    </message>
    <message id="information_coa_startup_watchdog_reset">
        <source>If this happens repeatedly, contact service.</source>
        <translation>If this happens repeatedly, contact service.</translation>
    </message>
    <message id="information_startup_bod_reset">
        <source>Start after supply voltage dip</source>
        <translation>Start after supply voltage dip</translation>
    </message>
    <message id="information_explanation_startup_bod_reset">
        <source>The device restarted after its supply voltage dropped too low.</source>
        <translation>The device restarted after its supply voltage dropped too low.</translation>
    </message>
    <message id="information_coa_startup_bod_reset">
        <source>Check the supply voltage and its wiring.</source>
        <translation>Check the supply voltage and its wiring.</translation>
    </message>
    <message id="information_simulation_test_running">
        <source>Simulation test running</source>
        <translation>Simulation test running</translation>
    </message>
    <message id="information_explanation_simulation_test_running">
        <source>A simulation of the device's signals is running.</source>
        <translation>A simulation of the device's signals is running.</translation>
    </message>
    <message id="information_parameter_modification_stored">
        <source>Parameter change stored</source>
        <translation>Parameter change stored</translation>
    </message>
    <message id="information_explanation_parameter_modification_stored">
        <source>Changed parameters were stored in the device.</source>
        <translation>Changed parameters were stored in the device.</translation>
    </message>
    <message id="information_message_log_cleared">
        <source>Message log cleared</source>
        <translation>Message log cleared</translation>
    </message>
    <message id="information_explanation_message_log_cleared">
        <source>The message log was cleared.</source>
        <translation>The message log was cleared.</translation>
    </message>
    <message id="information_message_counter_cleared">
        <source>Message counters cleared</source>
        <translation>Message counters cleared</translation>
    </message>
    <message id="information_explanation_message_counter_cleared">
        <source>The message counters were reset.</source>
        <translation>The message counters were reset.</translation>
    </message>
</context>
</TS>

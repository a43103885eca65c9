<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="label_no_measurement">
        <source>No measurement</source>
        <translation>No measurement</translation>
    </message>
    <message id="warning_autolearn_ffdt_changed">
        <source>FFDT was changed during auto learn</source>
        <translation>FFDT was changed during auto learn</translation>
    </message>
    <message id="warning_explanation_autolearn_ffdt_changed">
        <source>The FFDT parameter was changed during auto learn (for example by switching to a different range with a different FFDT or by manually changing the FFDT parameter).</source>
        <translation>The FFDT parameter was changed during auto learn (for example by switching to a different range with a different FFDT or by manually changing the FFDT parameter).</translation>
    </message>
    <message id="warning_coa_autolearn_ffdt_changed">
        <source>Repeat auto learn without changing the FFDT parameter.</source>
        <translation>Repeat auto learn without changing the FFDT parameter.</translation>
    </message>
    <message id="warning_autolearn_range_changed">
        <source>Range was changed during auto learn</source>
        <translation>Range was changed during auto learn</translation>
    </message>
    <message id="warning_explanation_autolearn_range_changed">
        <source>The active range (activated using the external range activation lines for selecting a parameter set) was changed while auto learn was active.&lt;br&gt;Auto learn was cancelled and no new parameters were set.</source>
        <translation>The active range (activated using the external range activation lines for selecting a parameter set) was changed while auto learn was active.&lt;br&gt;Auto learn was cancelled and no new parameters were set.</translation>
    </message>
    <message id="warning_coa_autolearn_range_changed">
        <source>Repeat auto learn while preventing range switching.</source>
        <translation>Repeat auto learn while preventing range switching.</translation>
    </message>
    <message id="warning_autolearn_too_short">
        <source>Auto learn time too short</source>
        <translation>Auto learn time too short</translation>
    </message>
    <message id="warning_explanation_autolearn_too_short">
        <source>The minimum duration for auto learn was not adhered to. Auto learn was cancelled and no new parameters were set.</source>
        <translation>The minimum duration for auto learn was not adhered to. Auto learn was cancelled and no new parameters were set.</translation>
    </message>
    <message id="warning_coa_autolearn_too_short">
        <source>Repeat auto learn with a longer auto learn time.</source>
        <translation>Repeat auto learn with a longer auto learn time.</translation>
    </message>
    <message id="warning_autolearn_too_long">
        <source>Auto learn time too long</source>
        <translation>Auto learn time too long</translation>
    </message>
    <message id="warning_explanation_autolearn_too_long">
        <source>The maximum auto learn time was exceeded. Auto learn was cancelled and no new parameters were set.</source>
        <translation>The maximum auto learn time was exceeded. Auto learn was cancelled and no new parameters were set.</translation>
    </message>
    <message id="warning_coa_autolearn_too_long">
        <source>Repeat auto learn with a shorter auto learn time.</source>
        <translation>Repeat auto learn with a shorter auto learn time.</translation>
    </message>
    <message id="warning_autolearn_low_intensity">
        <source>Flame intensity too low during auto learn</source>
        <translation>Flame intensity too low during auto learn</translation>
    </message>
    <message id="warning_explanation_autolearn_low_intensity">
        <source>The recorded flame intensity during auto learn was too low. Auto learn was cancelled and no new parameters were found.</source>
        <translation>The recorded flame intensity during auto learn was too low. Auto learn was cancelled and no new parameters were found.</translation>
    </message>
    <message id="warning_coa_autolearn_low_intensity">
        <source>&lt;ol&gt;&lt;li&gt;Optimise the alignment of the flame scanner to ensure that a greater flame intensity can be detected.&lt;/li&gt;&lt;li&gt;Check that the combustion settings are correct and that the flame is burning properly.&lt;/li&gt;&lt;li&gt;Analyse the intensities with the app, then set the switching threshold manually&lt;/li&gt;&lt;li&gt;Contact Service.&lt;/li&gt;&lt;/ol&gt;</source>
        <translation>&lt;ol&gt;&lt;li&gt;Optimise the alignment of the flame scanner to ensure that a greater flame intensity can be detected.&lt;/li&gt;&lt;li&gt;Check that the combustion settings are correct and that the flame is burning properly.&lt;/li&gt;&lt;li&gt;Analyse the intensities with the app, then set the switching threshold manually&lt;/li&gt;&lt;li&gt;Contact Service.&lt;/li&gt;&lt;/ol&gt;</translation>
    </message>
    <message id="warning_autolearn_low_intensity_difference">
        <source>Difference between flame and background radiation too small during auto learn</source>
        <translation>Difference between flame and background radiation too small during auto learn</translation>
    </message>
    <message id="warning_explanation_autolearn_low_intensity_difference">
        <source>The difference between the recorded flame intensity of the flame itself and the background radiation was too small during auto learn. Auto learn was cancelled and no new parameters were found.</source>
        <translation>The difference between the recorded flame intensity of the flame itself and the background radiation was too small during auto learn. Auto learn was cancelled and no new parameters were found.</translation>
    </message>
    <message id="warning_coa_autolearn_low_intensity_difference">
        <source>&lt;ol&gt;&lt;li&gt;Optimise the alignment of the flame scanner to ensure that the background radiation is blocked out better and the flame to be monitored is better detected.&lt;/li&gt;&lt;li&gt;Check that the combustion settings are correct and that the flame is burning properly&lt;/li&gt;&lt;li&gt;Analyse the intensities with the app, then set the filters, switching threshold and other parameters manually.&lt;/li&gt;&lt;li&gt;Contact Service.&lt;/li&gt;&lt;/ol&gt;</source>
        <translation>&lt;ol&gt;&lt;li&gt;Optimise the alignment of the flame scanner to ensure that the background radiation is blocked out better and the flame to be monitored is better detected.&lt;/li&gt;&lt;li&gt;Check that the combustion settings are correct and that the flame is burning properly&lt;/li&gt;&lt;li&gt;Analyse the intensities with the app, then set the filters, switching threshold and other parameters manually.&lt;/li&gt;&lt;li&gt;Contact Service.&lt;/li&gt;&lt;/ol&gt;</translation>
    </message>
    <message id="warning_autolearn_unknown">
        <source>The auto learn data could not be evaluated</source>
        <translation>The auto learn data could not be evaluated</translation>
    </message>
    <message id="warning_explanation_autolearn_unknown">
        <source>The evaluation of the auto learn data failed for a reason it could not determine. No new parameters were found.</source>
        <translation>The evaluation of the auto learn data failed for a reason it could not determine. No new parameters were found.</translation>
    </message>
    <message id="warning_coa_autolearn_unknown">
        <source>Repeat auto learn. If the problem persists, contact Service.</source>
        <translation>Repeat auto learn. If the problem persists, contact Service.</translation>
    </message>
    <message id="text_autosetup_read_params_failed">
        <source>Failed to read current safety parameters</source>
        <translation>Failed to read current safety parameters</translation>
    </message>
    <message id="text_autosetup_change_ffdt_failed">
        <source>Failed to change FFDT; the setup did not go on with the old one</source>
        <translation>Failed to change FFDT; the setup did not go on with the old one</translation>
    </message>
    <message id="text_autosetup_start_measurement_failed">
        <source>Failed to start measurement</source>
        <translation>Failed to start measurement</translation>
    </message>
    <message id="text_autosetup_read_stored_data_failed">
        <source>Failed to read stored auto learn data</source>
        <translation>Failed to read stored auto learn data</translation>
    </message>
    <message id="text_autosetup_no_storage_slot">
        <source>No storage slot was chosen in time: the measurement was not stored on the device</source>
        <translation>No storage slot was chosen in time: the measurement was not stored on the device</translation>
    </message>
    <message id="text_autosetup_store_measurement_failed">
        <source>Failed to store the measurement on the device</source>
        <translation>Failed to store the measurement on the device</translation>
    </message>
    <message id="text_autosetup_store_learn_data_failed">
        <source>Failed to store auto learn data</source>
        <translation>Failed to store auto learn data</translation>
    </message>
    <message id="text_autosetup_write_params_failed">
        <source>Failed to write safety parameters</source>
        <translation>Failed to write safety parameters</translation>
    </message>
    <message id="text_autosetup_validate_params_failed">
        <source>Failed to validate safety parameters</source>
        <translation>Failed to validate safety parameters</translation>
    </message>
    <message id="text_autosetup_control_word_failed">
        <source>The settings were written, but the device did not confirm the completed setup</source>
        <translation>The settings were written, but the device did not confirm the completed setup</translation>
    </message>
    <message id="text_autosetup_quality_no_data">
        <source>There is no flame or backlight data to rate the settings</source>
        <translation>There is no flame or backlight data to rate the settings</translation>
    </message>
    <message id="text_autosetup_quality_flame_too_low">
        <source>Flame intensity is too low</source>
        <translation>Flame intensity is too low</translation>
    </message>
    <message id="text_autosetup_quality_difference_too_low">
        <source>Flame - Backlight intensity difference is too low</source>
        <translation>Flame - Backlight intensity difference is too low</translation>
    </message>
    <message id="text_autosetup_quality_threshold_above_flame">
        <source>Threshold must be below the minimum flame intensity</source>
        <translation>Threshold must be below the minimum flame intensity</translation>
    </message>
    <message id="text_autosetup_quality_threshold_below_backlight">
        <source>Threshold must be above the maximum backlight intensity</source>
        <translation>Threshold must be above the maximum backlight intensity</translation>
    </message>
    <message id="text_autosetup_quality_threshold_below_suggestion">
        <source>Threshold should be above the suggestion</source>
        <translation>Threshold should be above the suggestion</translation>
    </message>
    <message id="text_autosetup_calc_failed">
        <source>Could not process intensity readings</source>
        <translation>Could not process intensity readings</translation>
    </message>
    <message id="text_autosetup_calc_ffdt_changed">
        <source>FFDT has been changed during the measurement. Please repeat.</source>
        <translation>FFDT has been changed during the measurement. Please repeat.</translation>
    </message>
    <message id="text_autosetup_calc_range_changed">
        <source>The active range has been changed during the measurement. Please repeat.</source>
        <translation>The active range has been changed during the measurement. Please repeat.</translation>
    </message>
    <message id="text_autosetup_calc_internal_error">
        <source>An internal error occurred in the device. Please repeat the measurement; if it occurs again, contact Service.</source>
        <translation>An internal error occurred in the device. Please repeat the measurement; if it occurs again, contact Service.</translation>
    </message>
    <message id="text_autosetup_value_refused">
        <source>%1: %2 is outside what the device holds (%3 to %4); the previous value stays.</source>
        <translation>%1: %2 is outside what the device holds (%3 to %4); the previous value stays.</translation>
    </message>
</context>
</TS>

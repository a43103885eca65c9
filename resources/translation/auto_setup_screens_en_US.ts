<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="button_apply_settings">
        <source>Apply settings</source>
        <translation>Apply settings</translation>
    </message>
    <message id="button_cancel_recording">
        <source>Cancel recording</source>
        <translation>Cancel recording</translation>
    </message>
    <message id="button_details">
        <source>Details</source>
        <translation>Details</translation>
    </message>
    <message id="button_do_not_store_measurement">
        <source>Do not store</source>
        <translation>Do not store</translation>
    </message>
    <message id="button_replace_measurement">
        <source>Replace</source>
        <translation>Replace</translation>
    </message>
    <message id="button_select_measurement">
        <source>Select measurement and continue</source>
        <translation>Select measurement and continue</translation>
    </message>
    <message id="button_select_previous_measurement">
        <source>Select previous measurement</source>
        <translation>Select previous measurement</translation>
    </message>
    <message id="button_start_backlight_measurement">
        <source>Record background radiation data</source>
        <translation>Record background radiation data</translation>
    </message>
    <message id="button_start_flame_measurement">
        <source>Record flame data</source>
        <translation>Record flame data</translation>
    </message>
    <message id="button_start_only_backlight_measurement">
        <source>Measure background radiation only</source>
        <translation>Measure background radiation only</translation>
    </message>
    <message id="button_start_only_flame_measurement">
        <source>Measure flame only</source>
        <translation>Measure flame only</translation>
    </message>
    <message id="button_start_with_backlight_measurement">
        <source>Start with background radiation measurement</source>
        <translation>Start with background radiation measurement</translation>
    </message>
    <message id="button_start_with_flame_measurement">
        <source>Start with flame measurement</source>
        <translation>Start with flame measurement</translation>
    </message>
    <message id="button_stop_recording">
        <source>Stop recording and continue</source>
        <translation>Stop recording and continue</translation>
    </message>
    <message id="choice_burner_can_be_turned_off">
        <source>Burner can be turned off</source>
        <translation>Burner can be turned off</translation>
    </message>
    <message id="choice_burner_cannot_be_turned_off">
        <source>Burner cannot be turned off</source>
        <translation>Burner cannot be turned off</translation>
    </message>
    <message id="choice_burner_not_ready">
        <source>Burner is not ready</source>
        <translation>Burner is not ready</translation>
    </message>
    <message id="choice_burner_off">
        <source>Burner is off</source>
        <translation>Burner is off</translation>
    </message>
    <message id="choice_burner_on">
        <source>Burner is on</source>
        <translation>Burner is on</translation>
    </message>
    <message id="choice_burner_ready">
        <source>Burner is ready</source>
        <translation>Burner is ready</translation>
    </message>
    <message id="choice_ffdt_right">
        <source>FFDT is right</source>
        <translation>FFDT is right</translation>
    </message>
    <message id="choice_ffdt_wrong">
        <source>FFDT is wrong</source>
        <translation>FFDT is wrong</translation>
    </message>
    <message id="choice_make_new_measurement">
        <source>Take a new measurement</source>
        <translation>Take a new measurement</translation>
    </message>
    <message id="choice_use_latest_measurement">
        <source>Use previous measurement</source>
        <translation>Use previous measurement</translation>
    </message>
    <message id="dialog_title_ask_storage_slot">
        <source>Replace stored measurement</source>
        <translation>Replace stored measurement</translation>
    </message>
    <message id="dialog_title_confirm_settings">
        <source>Confirm settings</source>
        <translation>Confirm settings</translation>
    </message>
    <message id="help_text_automatic_setup_result">
        <source>The suggestion comes from the recorded flame and background radiation intensities. Change the channel, the filter or the thresholds with their edit buttons; the rating shows at once whether the selection still separates flame and background reliably. The settings are written to the device only after "Apply settings" and a functional validation.</source>
        <translation>The suggestion comes from the recorded flame and background radiation intensities. Change the channel, the filter or the thresholds with their edit buttons; the rating shows at once whether the selection still separates flame and background reliably. The settings are written to the device only after "Apply settings" and a functional validation.</translation>
    </message>
    <message id="help_text_start_backlight_measurement">
        <source>Turn the burner off and keep it off. Then press "%1". The device records the background radiation for at least one minute; you can stop the recording once enough data has been recorded.</source>
        <translation>Turn the burner off and keep it off. Then press "%1". The device records the background radiation for at least one minute; you can stop the recording once enough data has been recorded.</translation>
    </message>
    <message id="help_text_start_flame_measurement">
        <source>Turn the burner on and let the flame burn steadily. Then press "%1". The device records the flame for at least one minute; you can stop the recording once enough data has been recorded.</source>
        <translation>Turn the burner on and let the flame burn steadily. Then press "%1". The device records the flame for at least one minute; you can stop the recording once enough data has been recorded.</translation>
    </message>
    <message id="info_text_automatic_setup">
        <source>Auto Learn records the flame intensity with the burner on and the background radiation with the burner off, and suggests channel, filter and thresholds for the active range. Answer the questions below to choose the measurements.</source>
        <translation>Auto Learn records the flame intensity with the burner on and the background radiation with the burner off, and suggests channel, filter and thresholds for the active range. Answer the questions below to choose the measurements.</translation>
    </message>
    <message id="info_text_automatic_setup_finished">
        <source>Auto Learn is complete.</source>
        <translation>Auto Learn is complete.</translation>
    </message>
    <message id="info_text_enough_recording">
        <source>There has been enough recording. The data is sufficient.</source>
        <translation>There has been enough recording. The data is sufficient.</translation>
    </message>
    <message id="info_text_keep_recording">
        <source>Not enough data to evaluate. Keep recording for at least one minute.</source>
        <translation>Not enough data to evaluate. Keep recording for at least one minute.</translation>
    </message>
    <message id="info_text_measuring_backlight">
        <source>Keep the burner off until the recording is stopped.</source>
        <translation>Keep the burner off until the recording is stopped.</translation>
    </message>
    <message id="info_text_measuring_flame">
        <source>Keep the flame burning steadily until the recording is stopped.</source>
        <translation>Keep the flame burning steadily until the recording is stopped.</translation>
    </message>
    <message id="info_text_start_backlight_measurement">
        <source>Press "%1" to start the recording.</source>
        <translation>Press "%1" to start the recording.</translation>
    </message>
    <message id="info_text_start_flame_measurement">
        <source>Press "%1" to start the recording.</source>
        <translation>Press "%1" to start the recording.</translation>
    </message>
    <message id="label_active_range_only">
        <source>Active range only</source>
        <translation>Active range only</translation>
    </message>
    <message id="label_backlight_data">
        <source>Background radiation data</source>
        <translation>Background radiation data</translation>
    </message>
    <message id="label_current_ffdt">
        <source>Current FFDT</source>
        <translation>Current FFDT</translation>
    </message>
    <message id="label_current_value">
        <source>Current</source>
        <translation>Current</translation>
    </message>
    <message id="label_flame_data">
        <source>Flame data</source>
        <translation>Flame data</translation>
    </message>
    <message id="label_new_ffdt">
        <source>New FFDT</source>
        <translation>New FFDT</translation>
    </message>
    <message id="label_no">
        <source>No</source>
        <translation>No</translation>
    </message>
    <message id="label_selected_value">
        <source>Selected</source>
        <translation>Selected</translation>
    </message>
    <message id="label_suggested_value">
        <source>Suggested</source>
        <translation>Suggested</translation>
    </message>
    <message id="label_yes">
        <source>Yes</source>
        <translation>Yes</translation>
    </message>
    <message id="question_burner_ready">
        <source>Is the burner ready to be turned on?</source>
        <translation>Is the burner ready to be turned on?</translation>
    </message>
    <message id="question_burner_turned_off">
        <source>Can the burner be turned off?</source>
        <translation>Can the burner be turned off?</translation>
    </message>
    <message id="question_is_burner_on">
        <source>Is the burner on?</source>
        <translation>Is the burner on?</translation>
    </message>
    <message id="question_new_measurement">
        <source>Do you want to use a previous measurement or take a new one?</source>
        <translation>Do you want to use a previous measurement or take a new one?</translation>
    </message>
    <message id="question_replace_measurement_with_recording">
        <source>Replace missing measurement with a previous measurement?</source>
        <translation>Replace missing measurement with a previous measurement?</translation>
    </message>
    <message id="screen_subtitle_auto_backlight_measurement">
        <source>Background radiation measurement</source>
        <translation>Background radiation measurement</translation>
    </message>
    <message id="screen_subtitle_auto_choose_setup">
        <source>Choose setup</source>
        <translation>Choose setup</translation>
    </message>
    <message id="screen_subtitle_auto_flame_measurement">
        <source>Flame measurement</source>
        <translation>Flame measurement</translation>
    </message>
    <message id="screen_subtitle_auto_measuring_backlight">
        <source>Measuring background radiation</source>
        <translation>Measuring background radiation</translation>
    </message>
    <message id="screen_subtitle_auto_measuring_flame">
        <source>Measuring flame</source>
        <translation>Measuring flame</translation>
    </message>
    <message id="screen_subtitle_auto_result">
        <source>Results</source>
        <translation>Results</translation>
    </message>
    <message id="screen_subtitle_auto_select_backlight_measurement">
        <source>Select background radiation measurement</source>
        <translation>Select background radiation measurement</translation>
    </message>
    <message id="screen_subtitle_auto_select_flame_measurement">
        <source>Select flame measurement</source>
        <translation>Select flame measurement</translation>
    </message>
    <message id="screen_title_auto_setup">
        <source>Auto Learn</source>
        <translation>Auto Learn</translation>
    </message>
    <message id="text_confirm_burner_off">
        <source>The burner is off</source>
        <translation>The burner is off</translation>
    </message>
    <message id="text_confirm_burner_on">
        <source>The burner is on</source>
        <translation>The burner is on</translation>
    </message>
    <message id="text_ensure_burner_off">
        <source>Make sure that the burner is off and stays off during the recording.</source>
        <translation>Make sure that the burner is off and stays off during the recording.</translation>
    </message>
    <message id="text_ensure_burner_on">
        <source>Make sure that the burner is on and burns steadily during the recording.</source>
        <translation>Make sure that the burner is on and burns steadily during the recording.</translation>
    </message>
    <message id="text_filter">
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message id="text_measuring_backlight">
        <source>Recording the background radiation</source>
        <translation>Recording the background radiation</translation>
    </message>
    <message id="text_measuring_flame">
        <source>Recording the flame</source>
        <translation>Recording the flame</translation>
    </message>
    <message id="text_new_measurement">
        <source>There is no stored measurement on the device: a new measurement is taken.</source>
        <translation>There is no stored measurement on the device: a new measurement is taken.</translation>
    </message>
    <message id="text_non_optimal_settings">
        <source>The selected settings are not optimal. Apply them anyway?</source>
        <translation>The selected settings are not optimal. Apply them anyway?</translation>
    </message>
    <message id="text_select_slot_to_replace">
        <source>Every storage place for this measurement is in use. Select the stored measurement to replace, or do not store the new one.</source>
        <translation>Every storage place for this measurement is in use. Select the stored measurement to replace, or do not store the new one.</translation>
    </message>
    <message id="text_start_backlight_measurement">
        <source>Background radiation</source>
        <translation>Background radiation</translation>
    </message>
    <message id="text_start_flame_measurement">
        <source>Flame</source>
        <translation>Flame</translation>
    </message>
    <message id="text_ui_channel">
        <source>UV or IR channel</source>
        <translation>UV or IR channel</translation>
    </message>
</context>
</TS>

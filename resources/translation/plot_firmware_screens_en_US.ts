<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="text_plot_variable_roles_only">
        <source>'Technician' and 'Safety Expert' only</source>
        <translation>'Technician' and 'Safety Expert' only</translation>
    </message>
    <message id="button_plot">
        <source>Plot selected values</source>
        <translation>Plot selected values</translation>
    </message>
    <message id="text_select_plot_data">
        <source>Select the values to plot</source>
        <translation>Select the values to plot</translation>
    </message>
    <message id="text_plot_selection_while_recording">
        <source>A recording is running. Stop it before you choose other values to plot.</source>
        <translation>A recording is running. Stop it before you choose other values to plot.</translation>
    </message>
    <message id="screen_title_data_plot">
        <source>Plot Live Data</source>
        <translation>Plot Live Data</translation>
    </message>
    <message id="dialog_title_save_plot">
        <source>Save plot data?</source>
        <translation>Save plot data?</translation>
    </message>
    <message id="text_save_recording_first">
        <source>There already is a recoding. Save it before starting a new one?</source>
        <translation>There already is a recoding. Save it before starting a new one?</translation>
    </message>
    <message id="text_recording_not_saved">
        <source>The recording could not be saved.</source>
        <translation>The recording could not be saved.</translation>
    </message>
    <message id="text_recording_values_unreadable">
        <source>The recording did not start: the chosen values cannot be read from this device.</source>
        <translation>The recording did not start: the chosen values cannot be read from this device.</translation>
    </message>
    <message id="text_recording_segments_not_started">
        <source>The recording did not start: the device did not start sending its live values.</source>
        <translation>The recording did not start: the device did not start sending its live values.</translation>
    </message>
    <message id="text_recording_measurement_not_started">
        <source>The recording did not start: the device did not start the measurement.</source>
        <translation>The recording did not start: the device did not start the measurement.</translation>
    </message>
    <message id="text_recording_session_ended">
        <source>The recording stopped: the connection to the device has ended.</source>
        <translation>The recording stopped: the connection to the device has ended.</translation>
    </message>
    <message id="text_recording_link_not_back">
        <source>The recording stopped: the connection to the device did not come back within %1 s.</source>
        <translation>The recording stopped: the connection to the device did not come back within %1 s.</translation>
    </message>
    <message id="text_recording_nothing_selected">
        <source>The recording did not start: no value to record is chosen.</source>
        <translation>The recording did not start: no value to record is chosen.</translation>
    </message>
    <message id="text_plot_values_not_current">
        <source>Not current: no new values came from the device.</source>
        <translation>Not current: no new values came from the device.</translation>
    </message>
    <message id="text_fixed_firmware_update">
        <source>Firmware Update</source>
        <translation>Firmware Update</translation>
    </message>
    <message id="button_select_update_files">
        <source>Select update files</source>
        <translation>Select update files</translation>
    </message>
    <message id="button_start_firmware_update">
        <source>Start firmware update</source>
        <translation>Start firmware update</translation>
    </message>
    <message id="text_fixed_communication_firmware">
        <source>Communication firmware</source>
        <translation>Communication firmware</translation>
    </message>
    <message id="text_fixed_safety_firmware">
        <source>Safety firmware</source>
        <translation>Safety firmware</translation>
    </message>
    <message id="text_upload_bt_firmware">
        <source>Uploading the Bluetooth firmware</source>
        <translation>Uploading the Bluetooth firmware</translation>
    </message>
    <message id="text_wait_ds_update_ready">
        <source>Waiting for the communication processor to be ready for the update</source>
        <translation>Waiting for the communication processor to be ready for the update</translation>
    </message>
    <message id="text_prepare_ds_firmware_upload">
        <source>Preparing the firmware upload</source>
        <translation>Preparing the firmware upload</translation>
    </message>
    <message id="text_upload_ds_firmware">
        <source>Uploading the communication firmware</source>
        <translation>Uploading the communication firmware</translation>
    </message>
    <message id="text_update_wait_ds_reboot">
        <source>Waiting for the device to restart</source>
        <translation>Waiting for the device to restart</translation>
    </message>
    <message id="text_ds_firmware_version">
        <source>Communication firmware version</source>
        <translation>Communication firmware version</translation>
    </message>
    <message id="button_finish">
        <source>Finish</source>
        <translation>Finish</translation>
    </message>
    <message id="text_fm_step_first_reset">
        <source>Reset the device.</source>
        <translation>Reset the device.</translation>
    </message>
    <message id="text_fm_step_connect_fm1">
        <source>Reset the device again and connect USB cable to safety processor #1.</source>
        <translation>Reset the device again and connect USB cable to safety processor #1.</translation>
    </message>
    <message id="text_fm_step_preparing_upload">
        <source>Preparing file upload.</source>
        <translation>Preparing file upload.</translation>
    </message>
    <message id="text_fm_step_uploading">
        <source>Uploading update file.</source>
        <translation>Uploading update file.</translation>
    </message>
    <message id="text_fm_step_connect_fm2">
        <source>Connect USB cable to safety processor #2.</source>
        <translation>Connect USB cable to safety processor #2.</translation>
    </message>
    <message id="text_fm_step_connect_ds">
        <source>Connect USB cable to communication processor.</source>
        <translation>Connect USB cable to communication processor.</translation>
    </message>
    <message id="text_fm_step_third_reset">
        <source>Reset the device again to finish.</source>
        <translation>Reset the device again to finish.</translation>
    </message>
    <message id="text_fm_step_check">
        <source>The safety processors are now at version %1.</source>
        <translation>The safety processors are now at version %1.</translation>
    </message>
    <message id="text_fixed_done">
        <source>Done</source>
        <translation>Done</translation>
    </message>
    <message id="text_fm_wrong_processor">
        <source>The USB cable is connected to the wrong safety processor. Connect it to the other one.</source>
        <translation>The USB cable is connected to the wrong safety processor. Connect it to the other one.</translation>
    </message>
    <message id="text_fm_processors_differ">
        <source>Only safety processor #1 has received the new firmware: the two safety processors now run different versions. Repeat the safety firmware update.</source>
        <translation>Only safety processor #1 has received the new firmware: the two safety processors now run different versions. Repeat the safety firmware update.</translation>
    </message>
    <message id="text_ds_failed_safety_not_started">
        <source>The communication firmware update did not succeed. The safety firmware update is not started.</source>
        <translation>The communication firmware update did not succeed. The safety firmware update is not started.</translation>
    </message>
</context>
</TS>

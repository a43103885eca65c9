<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="screen_title_device_settings">
        <source>Device settings</source>
        <translation>Device settings</translation>
    </message>
    <message id="button_device_settings">
        <source>Interface settings</source>
        <translation>Interface settings</translation>
    </message>
    <message id="button_device_access">
        <source>Device access</source>
        <translation>Device access</translation>
    </message>
    <message id="button_user_management">
        <source>User management</source>
        <translation>User management</translation>
    </message>
    <message id="button_firmware_update">
        <source>Firmware update</source>
        <translation>Firmware update</translation>
    </message>
    <message id="button_orvan_service">
        <source>Orvan service</source>
        <translation>Orvan service</translation>
    </message>
    <message id="label_restricted_access_admin">
        <source>'Admin' only</source>
        <translation>'Admin' only</translation>
    </message>
    <message id="label_restricted_access_usb_ble">
        <source>USB or Bluetooth only</source>
        <translation>USB or Bluetooth only</translation>
    </message>
    <message id="label_restricted_access_orvan_service">
        <source>'Orvan Service' only</source>
        <translation>'Orvan Service' only</translation>
    </message>
    <message id="toolbutton_reset">
        <source>Reset</source>
        <translation>Reset</translation>
    </message>
    <message id="label_connection_settings">
        <source>Connection settings</source>
        <translation>Connection settings</translation>
    </message>
    <message id="label_remove_ble_pairing">
        <source>Remove current Bluetooth pairing</source>
        <translation>Remove current Bluetooth pairing</translation>
    </message>
    <message id="label_modbus_address">
        <source>Modbus address:</source>
        <translation>Modbus address:</translation>
    </message>
    <message id="label_modbus_com_settings">
        <source>Modbus settings:</source>
        <translation>Modbus settings:</translation>
    </message>
    <message id="label_modbus_termination">
        <source>Bus termination:</source>
        <translation>Bus termination:</translation>
    </message>
    <message id="label_current_output_range">
        <source>Current output range</source>
        <translation>Current output range</translation>
    </message>
    <message id="button_save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="title_rename_device">
        <source>Change Device Name</source>
        <translation>Change Device Name</translation>
    </message>
    <message id="text_device_name_not_written">
        <source>The device name could not be written. The settings were not saved.</source>
        <translation>The device name could not be written. The settings were not saved.</translation>
    </message>
    <message id="tab_button_output_number" numerus="yes">
        <source>Output #%n</source>
        <translation>
            <numerusform>Output #%n</numerusform>
            <numerusform>Output #%n</numerusform>
        </translation>
    </message>

    <message id="label_restricted_access_technician_safety_expert">
        <source>'Technician' and 'Safety Expert' only</source>
        <translation>'Technician' and 'Safety Expert' only</translation>
    </message>
    <message id="text_device_settings_refused_access_denied">
        <source>The device refused the settings: access denied for your role. The settings were not saved.</source>
        <translation>The device refused the settings: access denied for your role. The settings were not saved.</translation>
    </message>
    <message id="text_device_settings_refused_illegal_value">
        <source>The device refused the settings: a value is not allowed. The settings were not saved.</source>
        <translation>The device refused the settings: a value is not allowed. The settings were not saved.</translation>
    </message>
    <message id="text_device_settings_refused_code">
        <source>The device refused the settings (%1). The settings were not saved.</source>
        <translation>The device refused the settings (%1). The settings were not saved.</translation>
    </message>
    <message id="text_device_settings_not_answered">
        <source>The device did not answer. The settings were not saved.</source>
        <translation>The device did not answer. The settings were not saved.</translation>
    </message>
    <message id="text_device_settings_not_written">
        <source>The settings could not be written. The settings were not saved.</source>
        <translation>The settings could not be written. The settings were not saved.</translation>
    </message>
</context>
</TS>

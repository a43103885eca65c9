<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="screen_title_device_settings">
        <source>Device settings</source>
        <translation>Geräteeinstellungen</translation>
    </message>
    <message id="button_device_settings">
        <source>Interface settings</source>
        <translation>Schnittstelleneinstellungen</translation>
    </message>
    <message id="button_device_access">
        <source>Device access</source>
        <translation>Gerätezugriff</translation>
    </message>
    <message id="button_user_management">
        <source>User management</source>
        <translation>Benutzerverwaltung</translation>
    </message>
    <message id="button_firmware_update">
        <source>Firmware update</source>
        <translation>Firmware-Update</translation>
    </message>
    <message id="button_orvan_service">
        <source>Orvan service</source>
        <translation>Orvan-Service</translation>
    </message>
    <message id="label_restricted_access_admin">
        <source>'Admin' only</source>
        <translation>Nur 'Admin'</translation>
    </message>
    <message id="label_restricted_access_usb_ble">
        <source>USB or Bluetooth only</source>
        <translation>Nur über USB oder Bluetooth</translation>
    </message>
    <message id="label_restricted_access_orvan_service">
        <source>'Orvan Service' only</source>
        <translation>Nur 'Orvan-Service'</translation>
    </message>
    <message id="toolbutton_reset">
        <source>Reset</source>
        <translation>Zurücksetzen</translation>
    </message>
    <message id="label_connection_settings">
        <source>Connection settings</source>
        <translation>Verbindungseinstellungen</translation>
    </message>
    <message id="label_remove_ble_pairing">
        <source>Remove current Bluetooth pairing</source>
        <translation>Aktuelle Bluetooth-Kopplung entfernen</translation>
    </message>
    <message id="label_modbus_address">
        <source>Modbus address:</source>
        <translation>Modbus-Adresse:</translation>
    </message>
    <message id="label_modbus_com_settings">
        <source>Modbus settings:</source>
        <translation>Modbus-Einstellungen:</translation>
    </message>
    <message id="label_modbus_termination">
        <source>Bus termination:</source>
        <translation>Busabschluss:</translation>
    </message>
    <message id="label_current_output_range">
        <source>Current output range</source>
        <translation>Bereich der Stromausgänge</translation>
    </message>
    <message id="button_save">
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message id="title_rename_device">
        <source>Change Device Name</source>
        <translation>Gerätenamen ändern</translation>
    </message>
    <message id="text_device_name_not_written">
        <source>The device name could not be written. The settings were not saved.</source>
        <translation>Der Gerätename konnte nicht geschrieben werden. Die Einstellungen wurden nicht gespeichert.</translation>
    </message>
    <message id="tab_button_output_number" numerus="yes">
        <source>Output #%n</source>
        <translation>
            <numerusform>Ausgang #%n</numerusform>
            <numerusform>Ausgang #%n</numerusform>
        </translation>
    </message>

    <message id="label_restricted_access_technician_safety_expert">
        <source>'Technician' and 'Safety Expert' only</source>
        <translation>Nur 'Techniker' und 'Sicherheitsexperte'</translation>
    </message>
    <message id="text_device_settings_refused_access_denied">
        <source>The device refused the settings: access denied for your role. The settings were not saved.</source>
        <translation>Das Gerät hat die Einstellungen abgelehnt: Zugriff für Ihre Rolle verweigert. Die Einstellungen wurden nicht gespeichert.</translation>
    </message>
    <message id="text_device_settings_refused_illegal_value">
        <source>The device refused the settings: a value is not allowed. The settings were not saved.</source>
        <translation>Das Gerät hat die Einstellungen abgelehnt: Ein Wert ist nicht zulässig. Die Einstellungen wurden nicht gespeichert.</translation>
    </message>
    <message id="text_device_settings_refused_code">
        <source>The device refused the settings (%1). The settings were not saved.</source>
        <translation>Das Gerät hat die Einstellungen abgelehnt (%1). Die Einstellungen wurden nicht gespeichert.</translation>
    </message>
    <message id="text_device_settings_not_answered">
        <source>The device did not answer. The settings were not saved.</source>
        <translation>Das Gerät hat nicht geantwortet. Die Einstellungen wurden nicht gespeichert.</translation>
    </message>
    <message id="text_device_settings_not_written">
        <source>The settings could not be written. The settings were not saved.</source>
        <translation>Die Einstellungen konnten nicht geschrieben werden. Die Einstellungen wurden nicht gespeichert.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="label_plot_intensity">
        <source>Intensity</source>
        <translation>Intensität</translation>
    </message>
    <message id="label_plot_block_intensity">
        <source>Block intensity</source>
        <translation>Blockintensität</translation>
    </message>
    <message id="label_plot_flame_state">
        <source>Flame on/off</source>
        <translation>Flamme ein/aus</translation>
    </message>
    <message id="label_plot_active_range">
        <source>Active range</source>
        <translation>Aktiver Bereich</translation>
    </message>
    <message id="label_plot_intensity_threshold">
        <source>Intensity threshold</source>
        <translation>Intensitätsschwelle</translation>
    </message>
    <message id="label_plot_stability_signal">
        <source>Stability</source>
        <translation>Stabilität</translation>
    </message>
    <message id="label_plot_valued_intensity">
        <source>Weighted intensity</source>
        <translation>Gewichtete Intensität</translation>
    </message>
    <message id="label_plot_unvalued_intensity">
        <source>Unweighted intensity</source>
        <translation>Ungewichtete Intensität</translation>
    </message>
    <message id="label_plot_diagnosis_data">
        <source>Diagnosis data</source>
        <translation>Diagnosedaten</translation>
    </message>
    <message id="label_plot_all_intensities">
        <source>Intensities of all filters</source>
        <translation>Intensitäten aller Filter</translation>
    </message>
    <message id="label_plot_int_for_filter_uv" numerus="yes">
        <source>Intensity UV filter %n</source>
        <translation>
            <numerusform>Intensität UV-Filter %n</numerusform>
            <numerusform>Intensität UV-Filter %n</numerusform>
        </translation>
    </message>
    <message id="label_plot_int_for_filter_ir" numerus="yes">
        <source>Intensity IR filter %n</source>
        <translation>
            <numerusform>Intensität IR-Filter %n</numerusform>
            <numerusform>Intensität IR-Filter %n</numerusform>
        </translation>
    </message>
    <message id="user_role_control_system">
        <source>Control System</source>
        <translation>Leitsystem</translation>
    </message>
    <message id="user_role_operator">
        <source>Operator</source>
        <translation>Bediener</translation>
    </message>
    <message id="user_role_technician">
        <source>Technician</source>
        <translation>Techniker</translation>
    </message>
    <message id="user_role_manufacturer">
        <source>Manufacturer</source>
        <translation>Hersteller</translation>
    </message>
    <message id="user_role_security_user">
        <source>Security User</source>
        <translation>Sicherheitsbenutzer</translation>
    </message>
    <message id="user_role_security_admin">
        <source>Security Admin</source>
        <translation>Sicherheitsadministrator</translation>
    </message>
    <message id="user_role_safety_expert">
        <source>Safety Expert</source>
        <translation>Sicherheitsexperte</translation>
    </message>
    <message id="user_role_modbus_access_authorized">
        <source>Modbus</source>
        <translation>Modbus</translation>
    </message>
    <message id="user_role_ble_access_authorized">
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message id="user_role_usb_access_authorized">
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message id="user_role_developer">
        <source>Developer</source>
        <translation>Entwickler</translation>
    </message>
    <message id="user_role_description_control_system">
        <source>Reads values and states through a control system.</source>
        <translation>Liest Werte und Zustände über ein Leitsystem.</translation>
    </message>
    <message id="user_role_description_operator">
        <source>Views the device's state, values and messages.</source>
        <translation>Sieht Zustand, Werte und Meldungen des Geräts.</translation>
    </message>
    <message id="user_role_description_technician">
        <source>Sets up and maintains the device.</source>
        <translation>Richtet das Gerät ein und wartet es.</translation>
    </message>
    <message id="user_role_description_manufacturer">
        <source>Service functions reserved to the manufacturer.</source>
        <translation>Dem Hersteller vorbehaltene Servicefunktionen.</translation>
    </message>
    <message id="user_role_description_security_user">
        <source>Reads the security settings.</source>
        <translation>Liest die Sicherheitseinstellungen.</translation>
    </message>
    <message id="user_role_description_security_admin">
        <source>Manages users, tokens, security settings and the audit log.</source>
        <translation>Verwaltet Benutzer, Token, Sicherheitseinstellungen und das Audit-Log.</translation>
    </message>
    <message id="user_role_description_safety_expert">
        <source>Changes the safety settings.</source>
        <translation>Ändert die Sicherheitseinstellungen.</translation>
    </message>
    <message id="user_role_description_modbus_access_authorized">
        <source>May connect over Modbus.</source>
        <translation>Darf sich über Modbus verbinden.</translation>
    </message>
    <message id="user_role_description_ble_access_authorized">
        <source>May connect over Bluetooth.</source>
        <translation>Darf sich über Bluetooth verbinden.</translation>
    </message>
    <message id="user_role_description_usb_access_authorized">
        <source>May connect over USB.</source>
        <translation>Darf sich über USB verbinden.</translation>
    </message>
    <message id="user_role_description_developer">
        <source>Development functions.</source>
        <translation>Entwicklungsfunktionen.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="label_plot_intensity">
        <source>Intensity</source>
        <translation>Intensity</translation>
    </message>
    <message id="label_plot_block_intensity">
        <source>Block intensity</source>
        <translation>Block intensity</translation>
    </message>
    <message id="label_plot_flame_state">
        <source>Flame on/off</source>
        <translation>Flame on/off</translation>
    </message>
    <message id="label_plot_active_range">
        <source>Active range</source>
        <translation>Active range</translation>
    </message>
    <message id="label_plot_intensity_threshold">
        <source>Intensity threshold</source>
        <translation>Intensity threshold</translation>
    </message>
    <message id="label_plot_stability_signal">
        <source>Stability</source>
        <translation>Stability</translation>
    </message>
    <message id="label_plot_valued_intensity">
        <source>Weighted intensity</source>
        <translation>Weighted intensity</translation>
    </message>
    <message id="label_plot_unvalued_intensity">
        <source>Unweighted intensity</source>
        <translation>Unweighted intensity</translation>
    </message>
    <message id="label_plot_diagnosis_data">
        <source>Diagnosis data</source>
        <translation>Diagnosis data</translation>
    </message>
    <message id="label_plot_all_intensities">
        <source>Intensities of all filters</source>
        <translation>Intensities of all filters</translation>
    </message>
    <message id="label_plot_int_for_filter_uv" numerus="yes">
        <source>Intensity UV filter %n</source>
        <translation>
            <numerusform>Intensity UV filter %n</numerusform>
            <numerusform>Intensity UV filter %n</numerusform>
        </translation>
    </message>
    <message id="label_plot_int_for_filter_ir" numerus="yes">
        <source>Intensity IR filter %n</source>
        <translation>
            <numerusform>Intensity IR filter %n</numerusform>
            <numerusform>Intensity IR filter %n</numerusform>
        </translation>
    </message>
    <message id="user_role_control_system">
        <source>Control System</source>
        <translation>Control System</translation>
    </message>
    <message id="user_role_operator">
        <source>Operator</source>
        <translation>Operator</translation>
    </message>
    <message id="user_role_technician">
        <source>Technician</source>
        <translation>Technician</translation>
    </message>
    <message id="user_role_manufacturer">
        <source>Manufacturer</source>
        <translation>Manufacturer</translation>
    </message>
    <message id="user_role_security_user">
        <source>Security User</source>
        <translation>Security User</translation>
    </message>
    <message id="user_role_security_admin">
        <source>Security Admin</source>
        <translation>Security Admin</translation>
    </message>
    <message id="user_role_safety_expert">
        <source>Safety Expert</source>
        <translation>Safety Expert</translation>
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
        <translation>Developer</translation>
    </message>
    <message id="user_role_description_control_system">
        <source>Reads values and states through a control system.</source>
        <translation>Reads values and states through a control system.</translation>
    </message>
    <message id="user_role_description_operator">
        <source>Views the device's state, values and messages.</source>
        <translation>Views the device's state, values and messages.</translation>
    </message>
    <message id="user_role_description_technician">
        <source>Sets up and maintains the device.</source>
        <translation>Sets up and maintains the device.</translation>
    </message>
    <message id="user_role_description_manufacturer">
        <source>Service functions reserved to the manufacturer.</source>
        <translation>Service functions reserved to the manufacturer.</translation>
    </message>
    <message id="user_role_description_security_user">
        <source>Reads the security settings.</source>
        <translation>Reads the security settings.</translation>
    </message>
    <message id="user_role_description_security_admin">
        <source>Manages users, tokens, security settings and the audit log.</source>
        <translation>Manages users, tokens, security settings and the audit log.</translation>
    </message>
    <message id="user_role_description_safety_expert">
        <source>Changes the safety settings.</source>
        <translation>Changes the safety settings.</translation>
    </message>
    <message id="user_role_description_modbus_access_authorized">
        <source>May connect over Modbus.</source>
        <translation>May connect over Modbus.</translation>
    </message>
    <message id="user_role_description_ble_access_authorized">
        <source>May connect over Bluetooth.</source>
        <translation>May connect over Bluetooth.</translation>
    </message>
    <message id="user_role_description_usb_access_authorized">
        <source>May connect over USB.</source>
        <translation>May connect over USB.</translation>
    </message>
    <message id="user_role_description_developer">
        <source>Development functions.</source>
        <translation>Development functions.</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="screen_title_main_menu">
        <source>Main menu</source>
        <translation>Main menu</translation>
    </message>
    <message id="label_version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="label_date">
        <source>Date</source>
        <translation>Date</translation>
    </message>
    <message id="text_settings">
        <source>Settings</source>
        <translation>Settings</translation>
    </message>
    <message id="label_language">
        <source>Language</source>
        <translation>Language</translation>
    </message>
    <message id="label_color_theme">
        <source>Theme</source>
        <translation>Theme</translation>
    </message>
    <message id="button_eula">
        <source>EULA</source>
        <translation>EULA</translation>
    </message>
</context>
</TS>

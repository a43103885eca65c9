<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="screen_title_main_menu">
        <source>Main menu</source>
        <translation>Hauptmenü</translation>
    </message>
    <message id="label_version">
        <source>Version</source>
        <translation>Version</translation>
    </message>
    <message id="label_date">
        <source>Date</source>
        <translation>Datum</translation>
    </message>
    <message id="text_settings">
        <source>Settings</source>
        <translation>Einstellungen</translation>
    </message>
    <message id="label_language">
        <source>Language</source>
        <translation>Sprache</translation>
    </message>
    <message id="label_color_theme">
        <source>Theme</source>
        <translation>Farbschema</translation>
    </message>
    <message id="button_eula">
        <source>EULA</source>
        <translation>Lizenzvertrag</translation>
    </message>
</context>
</TS>

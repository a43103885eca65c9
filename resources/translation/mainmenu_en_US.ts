<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="screen_title_main_menu">
        <source>Main menu</source>
        <translation>Main menu</translation>
    </message>
    <message id="button_eula">
        <source>EULA</source>
        <translation>EULA</translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="title_kivo_studio">
        <source>Kivo Studio</source>
        <translation>Kivo Studio</translation>
    </message>
    <message id="text_login_failed">
        <source>Login failed.</source>
        <translation>Login failed.</translation>
    </message>
    <message id="text_login_succeeded">
        <source>Login succeeded.</source>
        <translation>Login succeeded.</translation>
    </message>
    <message id="text_interface_locked">
        <source>The interface is locked.</source>
        <translation>The interface is locked.</translation>
    </message>
    <message id="text_login_server_busy">
        <source>The device is busy with another login. Please try again later.</source>
        <translation>The device is busy with another login. Please try again later.</translation>
    </message>
</context>
</TS>

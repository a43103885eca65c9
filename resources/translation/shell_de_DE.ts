<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="title_kivo_studio">
        <source>Kivo Studio</source>
        <translation>Kivo Studio</translation>
    </message>
    <message id="text_login_failed">
        <source>Login failed.</source>
        <translation>Anmeldung fehlgeschlagen.</translation>
    </message>
    <message id="text_login_succeeded">
        <source>Login succeeded.</source>
        <translation>Anmeldung erfolgreich.</translation>
    </message>
    <message id="text_interface_locked">
        <source>The interface is locked.</source>
        <translation>Die Schnittstelle ist gesperrt.</translation>
    </message>
    <message id="text_login_server_busy">
        <source>The device is busy with another login. Please try again later.</source>
        <translation>Das Gerät ist mit einer anderen Anmeldung beschäftigt. Bitte später erneut versuchen.</translation>
    </message>
</context>
</TS>

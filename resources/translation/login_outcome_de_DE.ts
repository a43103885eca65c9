<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="dialog_title_login_failed">
        <source>Login failed</source>
        <translation>Anmeldung fehlgeschlagen</translation>
    </message>
    <message id="text_login_outcome_now_as">
        <source>%1 You are now logged in as %2.</source>
        <translation>%1 Sie sind jetzt als %2 angemeldet.</translation>
    </message>
    <message id="text_login_outcome_no_role">
        <source>an anonymous user without roles</source>
        <translation>anonymer Benutzer ohne Rollen</translation>
    </message>
    <message id="text_connection_failed_at_object">
        <source>The connection failed %1: object %2 %3.</source>
        <translation>Die Verbindung ist %1 fehlgeschlagen: Objekt %2 %3.</translation>
    </message>
    <message id="text_connection_failed_at_step">
        <source>The connection failed %1.</source>
        <translation>Die Verbindung ist %1 fehlgeschlagen.</translation>
    </message>
    <message id="text_connection_step_device_facts">
        <source>while reading the device facts</source>
        <translation>beim Lesen der Gerätedaten</translation>
    </message>
    <message id="text_connection_object_refused">
        <source>was refused by the device (%1)</source>
        <translation>wurde vom Gerät abgelehnt (%1)</translation>
    </message>
    <message id="text_connection_object_unanswered">
        <source>got no answer from the device</source>
        <translation>blieb vom Gerät unbeantwortet</translation>
    </message>
</context>
</TS>

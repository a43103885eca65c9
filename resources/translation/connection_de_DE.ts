<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="label_login_in_progress">
        <source>Logging in…</source>
        <translation>Anmeldung läuft…</translation>
    </message>
    <message id="text_role_read_failed">
        <source>Logged in, but the user's roles could not be read.</source>
        <translation>Angemeldet, aber die Rollen des Benutzers konnten nicht gelesen werden.</translation>
    </message>
    <message id="text_interface_unavailable">
        <source>The interface cannot be used now.</source>
        <translation>Die Schnittstelle kann gerade nicht verwendet werden.</translation>
    </message>
</context>
</TS>

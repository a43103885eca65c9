<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="label_login_in_progress">
        <source>Logging in…</source>
        <translation>Logging in…</translation>
    </message>
    <message id="text_role_read_failed">
        <source>Logged in, but the user's roles could not be read.</source>
        <translation>Logged in, but the user's roles could not be read.</translation>
    </message>
    <message id="text_interface_unavailable">
        <source>The interface cannot be used now.</source>
        <translation>The interface cannot be used now.</translation>
    </message>
</context>
</TS>

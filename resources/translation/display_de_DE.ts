<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="label_state_on">
        <source>On</source>
        <translation>Ein</translation>
    </message>
    <message id="label_state_off">
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message id="text_password_not_changed">
        <source>Your password has not been changed.</source>
        <translation>Ihr Passwort wurde nicht geändert.</translation>
    </message>
    <message id="text_password_changed">
        <source>Your password has been changed.</source>
        <translation>Ihr Passwort wurde geändert.</translation>
    </message>
    <message id="text_password_not_valid">
        <source>Your password does not obey the rules. Choose a different one.</source>
        <translation>Ihr Passwort entspricht nicht den Regeln. Wählen Sie ein anderes.</translation>
    </message>
    <message id="text_password_reused">
        <source>This password has been used before. Choose a different one.</source>
        <translation>Dieses Passwort wurde schon einmal verwendet. Wählen Sie ein anderes.</translation>
    </message>
    <message id="label_never">
        <source>Never</source>
        <translation>Nie</translation>
    </message>
    <message id="label_once">
        <source>Just once</source>
        <translation>Nur einmal</translation>
    </message>
    <message id="label_two_times">
        <source>Two times</source>
        <translation>Zweimal</translation>
    </message>
    <message id="label_tree_times">
        <source>Three times</source>
        <translation>Dreimal</translation>
    </message>
    <message id="short_range">
        <source>Range</source>
        <translation>Bereich</translation>
    </message>
    <message id="label_active_range">
        <source>Active range:</source>
        <translation>Aktiver Bereich:</translation>
    </message>
    <message id="label_current_user">
        <source>Current user:</source>
        <translation>Aktueller Benutzer:</translation>
    </message>
    <message id="label_connection_status">
        <source>Connection status:</source>
        <translation>Verbindungsstatus:</translation>
    </message>
    <message id="label_n_years" numerus="yes">
        <source>%n years</source>
        <translation>
            <numerusform>%n Jahr</numerusform>
            <numerusform>%n Jahre</numerusform>
        </translation>
    </message>
    <message id="label_n_months" numerus="yes">
        <source>%n months</source>
        <translation>
            <numerusform>%n Monat</numerusform>
            <numerusform>%n Monate</numerusform>
        </translation>
    </message>
    <message id="label_n_weeks" numerus="yes">
        <source>%n weeks</source>
        <translation>
            <numerusform>%n Woche</numerusform>
            <numerusform>%n Wochen</numerusform>
        </translation>
    </message>
    <message id="label_n_days" numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n Tag</numerusform>
            <numerusform>%n Tage</numerusform>
        </translation>
    </message>
    <message id="label_n_hours" numerus="yes">
        <source>%n hours</source>
        <translation>
            <numerusform>%n Stunde</numerusform>
            <numerusform>%n Stunden</numerusform>
        </translation>
    </message>
    <message id="label_n_minutes" numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n Minute</numerusform>
            <numerusform>%n Minuten</numerusform>
        </translation>
    </message>
    <message id="short_n_months" numerus="yes">
        <source>%nM</source>
        <translation>
            <numerusform>%nM</numerusform>
            <numerusform>%nM</numerusform>
        </translation>
    </message>
    <message id="short_n_weeks" numerus="yes">
        <source>%nw</source>
        <translation>
            <numerusform>%nW</numerusform>
            <numerusform>%nW</numerusform>
        </translation>
    </message>
    <message id="short_n_seconds" numerus="yes">
        <source>%ns</source>
        <translation>
            <numerusform>%ns</numerusform>
            <numerusform>%ns</numerusform>
        </translation>
    </message>
</context>
</TS>

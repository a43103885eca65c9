<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="label_state_on">
        <source>On</source>
        <translation>On</translation>
    </message>
    <message id="label_state_off">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="text_password_not_changed">
        <source>Your password has not been changed.</source>
        <translation>Your password has not been changed.</translation>
    </message>
    <message id="text_password_changed">
        <source>Your password has been changed.</source>
        <translation>Your password has been changed.</translation>
    </message>
    <message id="text_password_not_valid">
        <source>Your password does not obey the rules. Choose a different one.</source>
        <translation>Your password does not obey the rules. Choose a different one.</translation>
    </message>
    <message id="text_password_reused">
        <source>This password has been used before. Choose a different one.</source>
        <translation>This password has been used before. Choose a different one.</translation>
    </message>
    <message id="label_never">
        <source>Never</source>
        <translation>Never</translation>
    </message>
    <message id="label_once">
        <source>Just once</source>
        <translation>Just once</translation>
    </message>
    <message id="label_two_times">
        <source>Two times</source>
        <translation>Two times</translation>
    </message>
    <message id="label_tree_times">
        <source>Three times</source>
        <translation>Three times</translation>
    </message>
    <message id="short_range">
        <source>Range</source>
        <translation>Range</translation>
    </message>
    <message id="label_active_range">
        <source>Active range:</source>
        <translation>Active range:</translation>
    </message>
    <message id="label_current_user">
        <source>Current user:</source>
        <translation>Current user:</translation>
    </message>
    <message id="label_connection_status">
        <source>Connection status:</source>
        <translation>Connection status:</translation>
    </message>
    <message id="label_n_years" numerus="yes">
        <source>%n years</source>
        <translation>
            <numerusform>%n year</numerusform>
            <numerusform>%n years</numerusform>
        </translation>
    </message>
    <message id="label_n_months" numerus="yes">
        <source>%n months</source>
        <translation>
            <numerusform>%n month</numerusform>
            <numerusform>%n months</numerusform>
        </translation>
    </message>
    <message id="label_n_weeks" numerus="yes">
        <source>%n weeks</source>
        <translation>
            <numerusform>%n week</numerusform>
            <numerusform>%n weeks</numerusform>
        </translation>
    </message>
    <message id="label_n_days" numerus="yes">
        <source>%n days</source>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message id="label_n_hours" numerus="yes">
        <source>%n hours</source>
        <translation>
            <numerusform>%n hour</numerusform>
            <numerusform>%n hours</numerusform>
        </translation>
    </message>
    <message id="label_n_minutes" numerus="yes">
        <source>%n minutes</source>
        <translation>
            <numerusform>%n minute</numerusform>
            <numerusform>%n minutes</numerusform>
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
            <numerusform>%nw</numerusform>
            <numerusform>%nw</numerusform>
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

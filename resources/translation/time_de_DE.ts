<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="label_time_diff_future">
        <source>in the future</source>
        <translation>in der Zukunft</translation>
    </message>
    <message id="label_time_diff_just_now">
        <source>just now</source>
        <translation>gerade eben</translation>
    </message>
    <message id="label_time_diff_minutes_ago">
        <source>a few minutes ago</source>
        <translation>vor wenigen Minuten</translation>
    </message>
    <message id="label_time_diff_n_minutes_ago" numerus="yes">
        <source>%n minutes ago</source>
        <translation>
            <numerusform>vor %n Minute</numerusform>
            <numerusform>vor %n Minuten</numerusform>
        </translation>
    </message>
    <message id="label_time_diff_n_hours_ago" numerus="yes">
        <source>%n hours ago</source>
        <translation>
            <numerusform>vor %n Stunde</numerusform>
            <numerusform>vor %n Stunden</numerusform>
        </translation>
    </message>
    <message id="label_time_diff_n_days_ago" numerus="yes">
        <source>%n days ago</source>
        <translation>
            <numerusform>vor %n Tag</numerusform>
            <numerusform>vor %n Tagen</numerusform>
        </translation>
    </message>
    <message id="label_time_diff_n_weeks_ago" numerus="yes">
        <source>%n weeks ago</source>
        <translation>
            <numerusform>vor %n Woche</numerusform>
            <numerusform>vor %n Wochen</numerusform>
        </translation>
    </message>
    <message id="label_time_diff_n_months_ago" numerus="yes">
        <source>%n months ago</source>
        <translation>
            <numerusform>vor %n Monat</numerusform>
            <numerusform>vor %n Monaten</numerusform>
        </translation>
    </message>
    <message id="label_time_diff_n_years_ago" numerus="yes">
        <source>%n years ago</source>
        <translation>
            <numerusform>vor %n Jahr</numerusform>
            <numerusform>vor %n Jahren</numerusform>
        </translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="short_n_years" numerus="yes">
        <source>%ny</source>
        <translation>
            <numerusform>%ny</numerusform>
            <numerusform>%ny</numerusform>
        </translation>
    </message>
    <message id="short_n_days" numerus="yes">
        <source>%nd</source>
        <translation>
            <numerusform>%nd</numerusform>
            <numerusform>%nd</numerusform>
        </translation>
    </message>
    <message id="short_n_hours" numerus="yes">
        <source>%nh</source>
        <translation>
            <numerusform>%nh</numerusform>
            <numerusform>%nh</numerusform>
        </translation>
    </message>
    <message id="short_n_minutes" numerus="yes">
        <source>%nm</source>
        <translation>
            <numerusform>%nm</numerusform>
            <numerusform>%nm</numerusform>
        </translation>
    </message>
</context>
</TS>

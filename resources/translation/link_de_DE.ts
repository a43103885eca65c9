<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="short_n_years" numerus="yes">
        <source>%nJ</source>
        <translation>
            <numerusform>%nJ</numerusform>
            <numerusform>%nJ</numerusform>
        </translation>
    </message>
    <message id="short_n_days" numerus="yes">
        <source>%nT</source>
        <translation>
            <numerusform>%nT</numerusform>
            <numerusform>%nT</numerusform>
        </translation>
    </message>
    <message id="short_n_hours" numerus="yes">
        <source>%nS</source>
        <translation>
            <numerusform>%nS</numerusform>
            <numerusform>%nS</numerusform>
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

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="label_autolearn_data_internal" numerus="yes">
        <source>From Auto Learn at device (slot %n)</source>
        <translation>
            <numerusform>Vom Auto-Learn im Gerät (Platz %n)</numerusform>
            <numerusform>Vom Auto-Learn im Gerät (Platz %n)</numerusform>
        </translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="label_autolearn_data_internal" numerus="yes">
        <source>From Auto Learn at device (slot %n)</source>
        <translation>
            <numerusform>From Auto Learn at device (slot %n)</numerusform>
            <numerusform>From Auto Learn at device (slot %n)</numerusform>
        </translation>
    </message>
</context>
</TS>

<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="title_kivo_studio">
        <source>Kivo Studio</source>
        <translation>Kivo Studio (Entwurf)</translation>
    </message>
</context>
</TS>

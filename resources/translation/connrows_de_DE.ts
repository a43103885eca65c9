<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="prefix_modbus_slave">
        <source>Slave address</source>
        <translation>Slave-Adresse</translation>
    </message>
    <message id="interface_name_ble">
        <source>Bluetooth</source>
        <translation>Bluetooth</translation>
    </message>
    <message id="interface_name_usb">
        <source>USB</source>
        <translation>USB</translation>
    </message>
    <message id="interface_name_mb_rtu">
        <source>Modbus RTU</source>
        <translation>Modbus RTU</translation>
    </message>
    <message id="interface_name_mb_tcp">
        <source>Modbus TCP</source>
        <translation>Modbus TCP</translation>
    </message>
</context>
</TS>

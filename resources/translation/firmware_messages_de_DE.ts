<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="text_firmware_preparation_no_session">
        <source>The device session is closed.</source>
        <translation>Die Verbindung zum Gerät ist geschlossen.</translation>
    </message>
    <message id="text_firmware_preparation_file_unverified">
        <source>The firmware file could not be opened or verified.</source>
        <translation>Die Firmware-Datei konnte nicht geöffnet oder geprüft werden.</translation>
    </message>
    <message id="text_firmware_preparation_no_update_mode">
        <source>The device did not start its update mode.</source>
        <translation>Das Gerät hat seinen Update-Modus nicht gestartet.</translation>
    </message>
    <message id="text_firmware_preparation_canceled">
        <source>Canceled.</source>
        <translation>Abgebrochen.</translation>
    </message>
    <message id="text_firmware_preparation_not_enabled">
        <source>The device did not enable its update.</source>
        <translation>Das Gerät hat sein Update nicht freigegeben.</translation>
    </message>
</context>
</TS>

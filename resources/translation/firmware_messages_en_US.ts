<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="text_firmware_preparation_no_session">
        <source>The device session is closed.</source>
        <translation>The device session is closed.</translation>
    </message>
    <message id="text_firmware_preparation_file_unverified">
        <source>The firmware file could not be opened or verified.</source>
        <translation>The firmware file could not be opened or verified.</translation>
    </message>
    <message id="text_firmware_preparation_no_update_mode">
        <source>The device did not start its update mode.</source>
        <translation>The device did not start its update mode.</translation>
    </message>
    <message id="text_firmware_preparation_canceled">
        <source>Canceled.</source>
        <translation>Canceled.</translation>
    </message>
    <message id="text_firmware_preparation_not_enabled">
        <source>The device did not enable its update.</source>
        <translation>The device did not enable its update.</translation>
    </message>
</context>
</TS>

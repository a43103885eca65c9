<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="text_restore_fault">
        <source>%1 = "%2": %3</source>
        <translation>%1 = "%2": %3</translation>
    </message>
    <message id="text_restore_fault_without_value">
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message id="text_restore_reason_not_restored">
        <source>a restore never writes it back</source>
        <translation>a restore never writes it back</translation>
    </message>
    <message id="text_restore_reason_no_range">
        <source>it belongs to no measuring range A to D</source>
        <translation>it belongs to no measuring range A to D</translation>
    </message>
    <message id="text_restore_reason_no_parameter">
        <source>it names no parameter</source>
        <translation>it names no parameter</translation>
    </message>
    <message id="text_restore_reason_not_a_number">
        <source>not a number</source>
        <translation>not a number</translation>
    </message>
    <message id="text_restore_reason_not_a_whole_number">
        <source>not a whole number</source>
        <translation>not a whole number</translation>
    </message>
    <message id="text_restore_reason_out_of_range">
        <source>outside %1 to %2</source>
        <translation>outside %1 to %2</translation>
    </message>
    <message id="text_restore_reason_yes_no">
        <source>neither true nor false</source>
        <translation>neither true nor false</translation>
    </message>
    <message id="text_restore_reason_not_a_value">
        <source>not a value of this parameter</source>
        <translation>not a value of this parameter</translation>
    </message>
    <message id="text_restore_reason_missing_amplitude">
        <source>missing: the table holds fewer than 16 amplitudes</source>
        <translation>missing: the table holds fewer than 16 amplitudes</translation>
    </message>
    <message id="text_restore_reason_no_cell">
        <source>the device keeps no one-byte cell for it</source>
        <translation>the device keeps no one-byte cell for it</translation>
    </message>
    <message id="text_restore_name_object">
        <source>Object %1</source>
        <translation>Object %1</translation>
    </message>
    <message id="text_restore_name_entry">
        <source>Entry %1</source>
        <translation>Entry %1</translation>
    </message>
    <message id="text_restore_name_in_range">
        <source>%1 in %2</source>
        <translation>%1 in %2</translation>
    </message>
    <message id="text_restore_name_filter">
        <source>Filter %1</source>
        <translation>Filter %1</translation>
    </message>
    <message id="text_restore_name_amplitude">
        <source>amplitude %1</source>
        <translation>amplitude %1</translation>
    </message>
    <message id="text_restore_name_safety_address">
        <source>Safety address %1</source>
        <translation>Safety address %1</translation>
    </message>
    <message id="text_restore_refused">
        <source>This settings set was not written, because it holds values that cannot be written to the device. Nothing in the device was changed.
%1</source>
        <translation>This settings set was not written, because it holds values that cannot be written to the device. Nothing in the device was changed.
%1</translation>
    </message>
    <message id="text_restore_device_settings_unread">
        <source>The device settings could not be read. Nothing in the device was changed.</source>
        <translation>The device settings could not be read. Nothing in the device was changed.</translation>
    </message>
    <message id="text_restore_set_unreadable">
        <source>The settings set could not be loaded. Nothing in the device was changed.</source>
        <translation>The settings set could not be loaded. Nothing in the device was changed.</translation>
    </message>
    <message id="text_restore_autolearn_unreadable">
        <source>The auto-learn file could not be loaded. Nothing in the device was changed.</source>
        <translation>The auto-learn file could not be loaded. Nothing in the device was changed.</translation>
    </message>
    <message id="text_restore_autolearn_too_many">
        <source>The auto-learn file holds %1 data sets, the device has room for %2. Nothing in the device was changed.</source>
        <translation>The auto-learn file holds %1 data sets, the device has room for %2. Nothing in the device was changed.</translation>
    </message>
    <message id="text_restore_section_refused">
        <source>Section %1 of the device refused %2 = "%3" and the values after it (%4).</source>
        <translation>Section %1 of the device refused %2 = "%3" and the values after it (%4).</translation>
    </message>
    <message id="text_restore_section_unconfirmed">
        <source>Section %1 of the device did not confirm %2 = "%3" and the values after it; whether it took them is not known.</source>
        <translation>Section %1 of the device did not confirm %2 = "%3" and the values after it; whether it took them is not known.</translation>
    </message>
    <message id="text_restore_section_took">
        <source>Before that, section %1 took: %2.</source>
        <translation>Before that, section %1 took: %2.</translation>
    </message>
    <message id="text_restore_nothing_changed">
        <source>Nothing in the device was changed.</source>
        <translation>Nothing in the device was changed.</translation>
    </message>
    <message id="text_restore_sections_differ_after_section_0">
        <source>Section 1 was not written and keeps its old values, so the two sections of the device now differ wherever the set changes a value. Restore the set again before the device goes back into operation.</source>
        <translation>Section 1 was not written and keeps its old values, so the two sections of the device now differ wherever the set changes a value. Restore the set again before the device goes back into operation.</translation>
    </message>
    <message id="text_restore_sections_differ_after_section_1">
        <source>Section 0 holds all values of the set, section 1 not all of them, so the two sections of the device now differ wherever the set changes a value. Restore the set again before the device goes back into operation.</source>
        <translation>Section 0 holds all values of the set, section 1 not all of them, so the two sections of the device now differ wherever the set changes a value. Restore the set again before the device goes back into operation.</translation>
    </message>
    <message id="text_restore_object_refused">
        <source>The device refused %1 = "%2"; it and the device settings after it were not written.</source>
        <translation>The device refused %1 = "%2"; it and the device settings after it were not written.</translation>
    </message>
    <message id="text_restore_written_before_stays">
        <source>What was written before stays in the device; restore the set again.</source>
        <translation>What was written before stays in the device; restore the set again.</translation>
    </message>
    <message id="text_restore_autolearn_failed">
        <source>Auto-learn data set %1 could not be written.</source>
        <translation>Auto-learn data set %1 could not be written.</translation>
    </message>
    <message id="text_restore_basis_learn_failed">
        <source>The basis-learn data of range %1 could not be written.</source>
        <translation>The basis-learn data of range %1 could not be written.</translation>
    </message>
    <message id="text_restore_store_failed">
        <source>The device did not store its parameters.</source>
        <translation>The device did not store its parameters.</translation>
    </message>
    <message id="text_restore_read_back_failed">
        <source>The device's settings could not be read back.</source>
        <translation>The device's settings could not be read back.</translation>
    </message>
    <message id="text_restore_checksum_unread">
        <source>The device's checksum could not be read.</source>
        <translation>The device's checksum could not be read.</translation>
    </message>
    <message id="text_restore_checksum_differs">
        <source>The device's checksum differs from the one expected.</source>
        <translation>The device's checksum differs from the one expected.</translation>
    </message>
    <message id="text_save_not_restorable">
        <source>The settings were saved, but this set cannot be restored as it stands, because the device holds values that cannot be written back:
%1</source>
        <translation>The settings were saved, but this set cannot be restored as it stands, because the device holds values that cannot be written back:
%1</translation>
    </message>
</context>
</TS>

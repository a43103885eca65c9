<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="text_restore_fault">
        <source>%1 = "%2": %3</source>
        <translation>%1 = „%2“: %3</translation>
    </message>
    <message id="text_restore_fault_without_value">
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message id="text_restore_reason_not_restored">
        <source>a restore never writes it back</source>
        <translation>wird beim Wiederherstellen nie zurückgeschrieben</translation>
    </message>
    <message id="text_restore_reason_no_range">
        <source>it belongs to no measuring range A to D</source>
        <translation>gehört zu keinem Messbereich A bis D</translation>
    </message>
    <message id="text_restore_reason_no_parameter">
        <source>it names no parameter</source>
        <translation>benennt keinen Parameter</translation>
    </message>
    <message id="text_restore_reason_not_a_number">
        <source>not a number</source>
        <translation>keine Zahl</translation>
    </message>
    <message id="text_restore_reason_not_a_whole_number">
        <source>not a whole number</source>
        <translation>keine ganze Zahl</translation>
    </message>
    <message id="text_restore_reason_out_of_range">
        <source>outside %1 to %2</source>
        <translation>außerhalb von %1 bis %2</translation>
    </message>
    <message id="text_restore_reason_yes_no">
        <source>neither true nor false</source>
        <translation>weder true noch false</translation>
    </message>
    <message id="text_restore_reason_not_a_value">
        <source>not a value of this parameter</source>
        <translation>kein Wert dieses Parameters</translation>
    </message>
    <message id="text_restore_reason_missing_amplitude">
        <source>missing: the table holds fewer than 16 amplitudes</source>
        <translation>fehlt: die Tabelle enthält weniger als 16 Amplituden</translation>
    </message>
    <message id="text_restore_reason_no_cell">
        <source>the device keeps no one-byte cell for it</source>
        <translation>das Gerät hat dafür keine Zelle von einem Byte</translation>
    </message>
    <message id="text_restore_name_object">
        <source>Object %1</source>
        <translation>Objekt %1</translation>
    </message>
    <message id="text_restore_name_entry">
        <source>Entry %1</source>
        <translation>Eintrag %1</translation>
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
        <translation>Amplitude %1</translation>
    </message>
    <message id="text_restore_name_safety_address">
        <source>Safety address %1</source>
        <translation>Sicherheitsadresse %1</translation>
    </message>
    <message id="text_restore_refused">
        <source>This settings set was not written, because it holds values that cannot be written to the device. Nothing in the device was changed.
%1</source>
        <translation>Dieser Parametersatz wurde nicht geschrieben, weil er Werte enthält, die nicht in das Gerät geschrieben werden können. Im Gerät wurde nichts geändert.
%1</translation>
    </message>
    <message id="text_restore_device_settings_unread">
        <source>The device settings could not be read. Nothing in the device was changed.</source>
        <translation>Die Geräteeinstellungen konnten nicht gelesen werden. Im Gerät wurde nichts geändert.</translation>
    </message>
    <message id="text_restore_set_unreadable">
        <source>The settings set could not be loaded. Nothing in the device was changed.</source>
        <translation>Der Parametersatz konnte nicht geladen werden. Im Gerät wurde nichts geändert.</translation>
    </message>
    <message id="text_restore_autolearn_unreadable">
        <source>The auto-learn file could not be loaded. Nothing in the device was changed.</source>
        <translation>Die Auto-Learn-Datei konnte nicht geladen werden. Im Gerät wurde nichts geändert.</translation>
    </message>
    <message id="text_restore_autolearn_too_many">
        <source>The auto-learn file holds %1 data sets, the device has room for %2. Nothing in the device was changed.</source>
        <translation>Die Auto-Learn-Datei enthält %1 Datensätze, das Gerät hat Platz für %2. Im Gerät wurde nichts geändert.</translation>
    </message>
    <message id="text_restore_section_refused">
        <source>Section %1 of the device refused %2 = "%3" and the values after it (%4).</source>
        <translation>Sektion %1 des Geräts hat %2 = „%3“ und die Werte danach abgelehnt (%4).</translation>
    </message>
    <message id="text_restore_section_unconfirmed">
        <source>Section %1 of the device did not confirm %2 = "%3" and the values after it; whether it took them is not known.</source>
        <translation>Sektion %1 des Geräts hat %2 = „%3“ und die Werte danach nicht bestätigt; ob es sie übernommen hat, ist nicht bekannt.</translation>
    </message>
    <message id="text_restore_section_took">
        <source>Before that, section %1 took: %2.</source>
        <translation>Davor hat Sektion %1 übernommen: %2.</translation>
    </message>
    <message id="text_restore_nothing_changed">
        <source>Nothing in the device was changed.</source>
        <translation>Im Gerät wurde nichts geändert.</translation>
    </message>
    <message id="text_restore_sections_differ_after_section_0">
        <source>Section 1 was not written and keeps its old values, so the two sections of the device now differ wherever the set changes a value. Restore the set again before the device goes back into operation.</source>
        <translation>Sektion 1 wurde nicht geschrieben und behält ihre alten Werte; die beiden Sektionen des Geräts unterscheiden sich daher jetzt überall dort, wo der Satz einen Wert ändert. Stellen Sie den Satz erneut wieder her, bevor das Gerät wieder in Betrieb geht.</translation>
    </message>
    <message id="text_restore_sections_differ_after_section_1">
        <source>Section 0 holds all values of the set, section 1 not all of them, so the two sections of the device now differ wherever the set changes a value. Restore the set again before the device goes back into operation.</source>
        <translation>Sektion 0 enthält alle Werte des Satzes, Sektion 1 nicht alle; die beiden Sektionen des Geräts unterscheiden sich daher jetzt überall dort, wo der Satz einen Wert ändert. Stellen Sie den Satz erneut wieder her, bevor das Gerät wieder in Betrieb geht.</translation>
    </message>
    <message id="text_restore_object_refused">
        <source>The device refused %1 = "%2"; it and the device settings after it were not written.</source>
        <translation>Das Gerät hat %1 = „%2“ abgelehnt; diese und die folgenden Geräteeinstellungen wurden nicht geschrieben.</translation>
    </message>
    <message id="text_restore_written_before_stays">
        <source>What was written before stays in the device; restore the set again.</source>
        <translation>Was vorher geschrieben wurde, bleibt im Gerät; stellen Sie den Satz erneut wieder her.</translation>
    </message>
    <message id="text_restore_autolearn_failed">
        <source>Auto-learn data set %1 could not be written.</source>
        <translation>Der Auto-Learn-Datensatz %1 konnte nicht geschrieben werden.</translation>
    </message>
    <message id="text_restore_basis_learn_failed">
        <source>The basis-learn data of range %1 could not be written.</source>
        <translation>Die Basis-Lerndaten des Bereichs %1 konnten nicht geschrieben werden.</translation>
    </message>
    <message id="text_restore_store_failed">
        <source>The device did not store its parameters.</source>
        <translation>Das Gerät hat seine Parameter nicht gespeichert.</translation>
    </message>
    <message id="text_restore_read_back_failed">
        <source>The device's settings could not be read back.</source>
        <translation>Die Einstellungen des Geräts konnten nicht zurückgelesen werden.</translation>
    </message>
    <message id="text_restore_checksum_unread">
        <source>The device's checksum could not be read.</source>
        <translation>Die Prüfsumme des Geräts konnte nicht gelesen werden.</translation>
    </message>
    <message id="text_restore_checksum_differs">
        <source>The device's checksum differs from the one expected.</source>
        <translation>Die Prüfsumme des Geräts weicht von der erwarteten ab.</translation>
    </message>
    <message id="text_save_not_restorable">
        <source>The settings were saved, but this set cannot be restored as it stands, because the device holds values that cannot be written back:
%1</source>
        <translation>Die Einstellungen wurden gespeichert, dieser Satz lässt sich so aber nicht wiederherstellen, weil das Gerät Werte enthält, die nicht zurückgeschrieben werden können:
%1</translation>
    </message>
</context>
</TS>

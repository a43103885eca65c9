<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="button_apply">
        <source>Apply</source>
        <translation>Übernehmen</translation>
    </message>
    <message id="button_discard">
        <source>Discard</source>
        <translation>Verwerfen</translation>
    </message>
    <message id="dialog_title_error">
        <source>Error</source>
        <translation>Fehler</translation>
    </message>
    <message id="dialog_title_eula">
        <source>EULA</source>
        <translation>EULA</translation>
    </message>
    <message id="button_text_accept">
        <source>Accept</source>
        <translation>Annehmen</translation>
    </message>
    <message id="button_text_exit">
        <source>Exit</source>
        <translation>Beenden</translation>
    </message>
    <message id="question_really_delete">
        <source>Permanently delete this?</source>
        <translation>Endgültig löschen?</translation>
    </message>
    <message id="dialog_title_confirm_delete">
        <source>Confirm Deletion</source>
        <translation>Löschen bestätigen</translation>
    </message>
    <message id="button_delete">
        <source>Delete</source>
        <translation>Löschen</translation>
    </message>
    <message id="button_keep">
        <source>Keep</source>
        <translation>Behalten</translation>
    </message>
    <message id="dialog_title_rename">
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message id="button_rename">
        <source>Rename</source>
        <translation>Umbenennen</translation>
    </message>
    <message id="dialog_title_help">
        <source>Help</source>
        <translation>Hilfe</translation>
    </message>
    <message id="label_new_name">
        <source>New name:</source>
        <translation>Neuer Name:</translation>
    </message>
    <message id="text_message_explanation">
        <source>What this means:</source>
        <translation>Was das bedeutet:</translation>
    </message>
    <message id="text_message_course_of_action">
        <source>What to do now:</source>
        <translation>Was jetzt zu tun ist:</translation>
    </message>
    <message id="button_cancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
</context>
</TS>

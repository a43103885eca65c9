<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="button_apply">
        <source>Apply</source>
        <translation>Apply</translation>
    </message>
    <message id="button_discard">
        <source>Discard</source>
        <translation>Discard</translation>
    </message>
    <message id="dialog_title_error">
        <source>Error</source>
        <translation>Error</translation>
    </message>
    <message id="dialog_title_eula">
        <source>EULA</source>
        <translation>EULA</translation>
    </message>
    <message id="button_text_accept">
        <source>Accept</source>
        <translation>Accept</translation>
    </message>
    <message id="button_text_exit">
        <source>Exit</source>
        <translation>Exit</translation>
    </message>
    <message id="question_really_delete">
        <source>Permanently delete this?</source>
        <translation>Permanently delete this?</translation>
    </message>
    <message id="dialog_title_confirm_delete">
        <source>Confirm Deletion</source>
        <translation>Confirm Deletion</translation>
    </message>
    <message id="button_delete">
        <source>Delete</source>
        <translation>Delete</translation>
    </message>
    <message id="button_keep">
        <source>Keep</source>
        <translation>Keep</translation>
    </message>
    <message id="dialog_title_rename">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="button_rename">
        <source>Rename</source>
        <translation>Rename</translation>
    </message>
    <message id="dialog_title_help">
        <source>Help</source>
        <translation>Help</translation>
    </message>
    <message id="label_new_name">
        <source>New name:</source>
        <translation>New name:</translation>
    </message>
    <message id="text_message_explanation">
        <source>What this means:</source>
        <translation>What this means:</translation>
    </message>
    <message id="text_message_course_of_action">
        <source>What to do now:</source>
        <translation>What to do now:</translation>
    </message>
    <message id="button_cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>

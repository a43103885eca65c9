<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="placeholder_filter_list_by_name">
        <source>Enter a Name to filter the list</source>
        <translation>Namen eingeben, um die Liste zu filtern</translation>
    </message>
    <message id="info_name_filter_paused">
        <source>Paused while filters are set</source>
        <translation>Pausiert, solange Filter gesetzt sind</translation>
    </message>
    <message id="tool_button_filter">
        <source>Filter</source>
        <translation>Filter</translation>
    </message>
    <message id="text_select_filter">
        <source>Select a filter:</source>
        <translation>Filter auswählen:</translation>
    </message>
    <message id="label_with_parameter_list">
        <source>With parameter list</source>
        <translation>Mit Parameterliste</translation>
    </message>
    <message id="label_with_measurement">
        <source>With measurement</source>
        <translation>Mit Messung</translation>
    </message>
    <message id="label_with_training_data">
        <source>With training data</source>
        <translation>Mit Lerndaten</translation>
    </message>
    <message id="label_critical_events">
        <source>Critical Events</source>
        <translation>Kritische Ereignisse</translation>
    </message>
    <message id="label_relevant_events">
        <source>Relevant Events</source>
        <translation>Relevante Ereignisse</translation>
    </message>
    <message id="label_non_critical_events">
        <source>Non-Critical Events</source>
        <translation>Unkritische Ereignisse</translation>
    </message>
    <message id="label_user_account">
        <source>User Accounts</source>
        <translation>Benutzerkonten</translation>
    </message>
    <message id="label_system_account">
        <source>System Accounts</source>
        <translation>Systemkonten</translation>
    </message>
    <message id="label_enabled_accounts">
        <source>Enabled Accounts</source>
        <translation>Aktivierte Konten</translation>
    </message>
    <message id="label_changed_params">
        <source>Changed Parameters</source>
        <translation>Geänderte Parameter</translation>
    </message>
    <message id="label_sort_new_to_old">
        <source>Newest</source>
        <translation>Neueste</translation>
    </message>
    <message id="label_sort_old_to_new">
        <source>Oldest</source>
        <translation>Älteste</translation>
    </message>
    <message id="label_sort_alphabetical">
        <source>A - Z</source>
        <translation>A - Z</translation>
    </message>
    <message id="label_sort_alphabetical_inverse">
        <source>Z - A</source>
        <translation>Z - A</translation>
    </message>
</context>
</TS>

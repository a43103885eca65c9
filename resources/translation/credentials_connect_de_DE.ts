<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="dialog_title_add_token">
        <source>Add token</source>
        <translation>Token hinzufügen</translation>
    </message>
    <message id="button_add_token">
        <source>Add token</source>
        <translation>Token hinzufügen</translation>
    </message>
    <message id="label_token_name">
        <source>Token name:</source>
        <translation>Name des Tokens:</translation>
    </message>
    <message id="label_connect_token">
        <source>Connect your token now.</source>
        <translation>Schließen Sie jetzt Ihren Token an.</translation>
    </message>
    <message id="text_token_needs_shown_secret">
        <source>Nothing is written to the token: it must already hold the secret shown under "Text and Link" and "QR", or it cannot log in.</source>
        <translation>Auf den Token wird nichts geschrieben: Er muss bereits das unter "Text and Link" und "QR" gezeigte Geheimnis enthalten, sonst kann er sich nicht anmelden.</translation>
    </message>
    <message id="dialog_title_canceling">
        <source>Canceling...</source>
        <translation>Wird abgebrochen...</translation>
    </message>
    <message id="dialog_title_connecting">
        <source>Connecting...</source>
        <translation>Verbinde...</translation>
    </message>
    <message id="dialog_title_connected">
        <source>Connected</source>
        <translation>Verbunden</translation>
    </message>
    <message id="dialog_title_not_connected">
        <source>Not connected</source>
        <translation>Nicht verbunden</translation>
    </message>
    <message id="dialog_title_first_connect">
        <source>First connect</source>
        <translation>Erste Verbindung</translation>
    </message>
    <message id="first_connect_introduction">
        <source>Do you want to give your device its own name so you can find it better next time?</source>
        <translation>Möchten Sie Ihrem Gerät einen eigenen Namen geben, damit Sie es beim nächsten Mal leichter finden?</translation>
    </message>
    <message id="placeholder_custom_name">
        <source>Enter a custom name here!</source>
        <translation>Geben Sie hier einen eigenen Namen ein!</translation>
    </message>
    <message id="label_switch_user">
        <source>Switch user</source>
        <translation>Benutzer wechseln</translation>
    </message>
    <message id="label_user">
        <source>User</source>
        <translation>Benutzer</translation>
    </message>
    <message id="label_technician">
        <source>Technician</source>
        <translation>Techniker</translation>
    </message>
    <message id="label_safety_expert">
        <source>Safety expert</source>
        <translation>Sicherheitsexperte</translation>
    </message>
    <message id="label_admin">
        <source>Admin</source>
        <translation>Admin</translation>
    </message>
    <message id="label_orvan_service">
        <source>ORVAN Service</source>
        <translation>ORVAN-Service</translation>
    </message>
</context>
</TS>

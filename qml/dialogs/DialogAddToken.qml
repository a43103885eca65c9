import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import Kivo.Utils
import "qrc:/simple_controls"
import "qrc:/complex_controls"

// Registers a new token under a name: the user either plugs in a hardware token (Token tab)
// or hands tokenSecret to an authenticator app as text, link or QR code. The owner puts a
// fresh secret in before every opening and adds the token with it on accepted; whichever tab
// is shown, the token is added with that one secret.
//
// The name goes into the link percent-encoded, so that "?", "#", "&" or "/" in it cannot change
// it. The link is never logged (it holds the secret): the QR image's address names a one-time
// key of the image provider instead, made only while the QR tab is shown. A secret the user
// copied is taken off the clipboard when the dialog closes.
CustomDialog {
    id: dialog

    property alias name: nameField.text
    property alias tokenIsPresent: presence.isPresent
    // Shown only when an owner opens the dialog without asking for a secret.
    property string tokenSecret: "KIVOPLACEHOLDERSECRETKIVOPLACEHOLDERSECRETKIVOPLACEHOLDERSECRET22"

    readonly property bool tokenTabSelected: tabBar.currentIndex === 0
    readonly property string encodedName: percentEncoded(name)
    readonly property string enrolmentLink: "otpauth://totp/" + encodedName + "?period=10&secret=" + tokenSecret
    readonly property alias qrCodeSource: qrCode.source

    // The owner answers by writing tokenIsPresent.
    signal checkTokenPresence()

    // Every byte but the unreserved ones of RFC 3986, as the QR code provider encodes a label.
    function percentEncoded(text) {
        return encodeURIComponent(text).replace(/[!'()*]/g, function(c) {
            return "%" + c.charCodeAt(0).toString(16).toUpperCase()
        })
    }

    function openEnrolmentLink() {
        Qt.openUrlExternally(enrolmentLink)
    }

    function copySecret() {
        secretField.selectAll()
        secretField.copy()
        secretField.deselect()
    }

    objectName: "dialogAddToken"
    dialogTitle: qsTrId("dialog_title_add_token")
    acceptButtonText: qsTrId("button_add_token")
    acceptButtonIcon: "qrc:/img/plus.svg"
    acceptButtonEnabled: name !== "" && (!tokenTabSelected || tokenIsPresent)
    rejectButtonText: qsTrId("button_cancel")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: true

    onOpened: nameField.forceActiveFocus()
    onClosed: clipboard.forget(tokenSecret)

    SecretClipboard {
        id: clipboard
    }

    QrCodeSource {
        id: qrCode
        accountName: dialog.name
        secret: dialog.tokenSecret
        active: dialog.visible && qrPage.shown
    }

    // Fires at once when it starts, so a return to the Token tab checks without waiting.
    Timer {
        id: presencePoll
        objectName: "tokenPresencePoll"
        interval: 2000
        repeat: true
        triggeredOnStart: true
        running: dialog.visible && dialog.tokenTabSelected
        onTriggered: dialog.checkTokenPresence()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: AppStyle.standardMargin

        TextPrimary {
            objectName: "tokenNameLabel"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: qsTrId("label_token_name")
        }

        CustomTextField {
            id: nameField
            objectName: "tokenNameField"
            Layout.fillWidth: true
            onAccepted: {
                if (dialog.acceptButtonEnabled)
                    dialog.accept()
            }
        }

        CustomTabBar {
            id: tabBar
            objectName: "addTokenTabBar"
            Layout.fillWidth: true
            currentIndex: swipe.currentIndex

            CustomTabButton {
                objectName: "tokenTabButton"
                text: "Token"
                icon.source: "qrc:/img/security_token.svg"
            }
            CustomTabButton {
                objectName: "linkTabButton"
                text: "Text and Link"
            }
            CustomTabButton {
                objectName: "qrTabButton"
                text: "QR"
                icon.source: "qrc:/img/qr.svg"
            }
        }

        SwipeView {
            id: swipe
            objectName: "addTokenPages"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            currentIndex: tabBar.currentIndex
            // Not a stop of the Tab chain itself (it would hand the focus to its page); the
            // fields on the page are. Set once complete: the view makes itself a stop then.
            Component.onCompleted: activeFocusOnTab = false

            Item {
                objectName: "tokenPage"

                Column {
                    width: parent.width
                    spacing: AppStyle.standardMargin

                    TextPrimary {
                        objectName: "connectTokenText"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTrId("label_connect_token")
                    }

                    TokenPresenceIndicator {
                        id: presence
                        objectName: "tokenPresence"
                        width: parent.width
                    }

                    // Nothing is written to the token: it logs in only with the secret the
                    // other tabs show, which the user must have loaded into it.
                    TextSecondary {
                        objectName: "tokenSecretHint"
                        width: parent.width
                        wrapMode: Text.Wrap
                        text: qsTrId("text_token_needs_shown_secret")
                    }
                }
            }

            Item {
                id: linkPage
                objectName: "linkPage"

                readonly property bool shown: SwipeView.isCurrentItem

                Column {
                    width: parent.width
                    spacing: AppStyle.standardMargin

                    TextPrimary {
                        objectName: "methodText"
                        text: "Method: TOTP-SHA1"
                    }
                    TextPrimary {
                        objectName: "intervalText"
                        text: "Interval: 10 seconds"
                    }

                    RowLayout {
                        width: parent.width
                        spacing: AppStyle.standardMargin

                        TextPrimary {
                            objectName: "secretLabel"
                            text: "Secret: "
                        }

                        TextArea {
                            id: secretField
                            objectName: "secretField"
                            Layout.fillWidth: true
                            readOnly: true
                            selectByMouse: true
                            wrapMode: TextEdit.WrapAnywhere
                            font.family: monoFont.name
                            font.pixelSize: AppStyle.fontSizeInputText
                            color: AppStyle.colorForeground
                            palette.highlight: AppStyle.colorAccent
                            activeFocusOnTab: linkPage.shown
                            text: dialog.tokenSecret
                            background: null
                        }

                        CustomToolButton {
                            objectName: "copySecretButton"
                            text: "Copy to Clipboard"
                            icon.source: "qrc:/img/default.svg"
                            focusPolicy: linkPage.shown ? Qt.StrongFocus : Qt.NoFocus
                            onClicked: dialog.copySecret()
                        }
                    }

                    Text {
                        objectName: "enrolmentLinkText"
                        anchors.horizontalCenter: parent.horizontalCenter
                        textFormat: Text.RichText
                        font.family: standardFont.name
                        font.pixelSize: AppStyle.fontSizeInputText
                        color: AppStyle.colorForeground
                        linkColor: AppStyle.colorAccent
                        // In HTML the link's "&" is written "&amp;".
                        text: "<a href=\"" + dialog.enrolmentLink.replace(/&/g, "&amp;") + "\">Open with Authenticator App</a>"
                        onLinkActivated: dialog.openEnrolmentLink()
                    }
                }
            }

            Item {
                id: qrPage
                objectName: "qrPage"

                // The code is made only while its page is shown, off the GUI thread.
                readonly property bool shown: SwipeView.isCurrentItem

                Image {
                    objectName: "qrCodeImage"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, parent.height, implicitWidth)
                    height: width
                    fillMode: Image.PreserveAspectFit
                    smooth: false
                    cache: false
                    asynchronous: true
                    source: dialog.qrCodeSource
                }
            }
        }
    }
}

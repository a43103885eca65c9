import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// Whether a security token is plugged in: the token picture in the good or the bad colour.
// The dialogs that show it poll the token and set isPresent.
Item {
    id: indicator

    property bool isPresent: false

    implicitHeight: AppStyle.standardButtonHeight

    ColoredImage {
        objectName: "tokenPresenceImage"
        anchors.centerIn: parent
        width: AppStyle.standardButtonHeight
        height: AppStyle.standardButtonHeight
        source: "qrc:/img/security_token.svg"
        color: indicator.isPresent ? AppStyle.colorGood : AppStyle.colorBad
    }
}

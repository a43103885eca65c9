import QtQuick
import Kivo.Style
import "qrc:/simple_controls"

// The device's state as up to four squares: flame, error, warning, information. A square that
// is not shown takes no room, so with nothing to show the row is 0 wide. The flags are shown
// as given; the placing code decides what counts as an error.
Row {
    id: indicator

    property bool showFlameStatus: true
    property bool isFlameOn: false
    property bool hasError: false
    property bool hasWarning: false
    property bool hasInformation: false
    property int infoSize: 20
    property color backgroundColor: "transparent"

    // The picture is made only while its square shows: a grid of rows would otherwise carry
    // hundreds of hidden pictures.
    component Square: Rectangle {
        id: square
        readonly property Item image: picture.item
        property bool shown
        property url source
        property color tint
        property bool tinted: true
        visible: shown
        width: indicator.infoSize
        height: indicator.infoSize
        color: indicator.backgroundColor

        // Unsized, so the picture keeps its own place: a left margin inside the square.
        Loader {
            id: picture
            active: square.shown
            sourceComponent: ColoredImage {
                x: AppStyle.standardMargin
                width: square.width - AppStyle.standardMargin
                height: square.height
                fillMode: Image.PreserveAspectFit
                source: square.source
                color: square.tint
                overlayEnabled: square.tinted
            }
        }
    }

    Square {
        objectName: "deviceStateFlame"
        shown: indicator.showFlameStatus
        // Flame artwork keeps its own colours.
        tinted: false
        source: indicator.isFlameOn ? "qrc:/img/flame_on.svg" : "qrc:/img/flame_off.svg"
    }

    Square {
        objectName: "deviceStateError"
        shown: indicator.hasError
        source: "qrc:/img/message_error.svg"
        tint: AppStyle.colorError
    }

    Square {
        objectName: "deviceStateWarning"
        shown: indicator.hasWarning
        source: "qrc:/img/message_warning.svg"
        tint: AppStyle.colorWarning
    }

    Square {
        objectName: "deviceStateInformation"
        shown: indicator.hasInformation
        source: "qrc:/img/message_information.svg"
        tint: AppStyle.colorInformation
    }
}

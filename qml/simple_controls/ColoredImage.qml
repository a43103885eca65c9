import QtQuick
import Qt5Compat.GraphicalEffects

// A vector icon in one colour: every drawn pixel takes color and keeps its alpha. With
// overlayEnabled false the picture shows its own colours (flames, signal strength).
// The SVG is rendered at the item's size, so it stays sharp at any size.
Item {
    id: root

    property alias source: image.source
    property alias fillMode: image.fillMode
    property color color
    property bool overlayEnabled: true

    Image {
        id: image
        objectName: "coloredImageSource"
        anchors.fill: parent
        fillMode: Image.PreserveAspectFit
        sourceSize.width: width
        sourceSize.height: height
        smooth: true
        visible: !root.overlayEnabled
    }

    // The overlay is made only while it draws: grids of rows carry hundreds of icons.
    Loader {
        anchors.fill: image
        active: root.overlayEnabled
        sourceComponent: ColorOverlay {
            objectName: "coloredImageOverlay"
            source: image
            color: root.color
        }
    }
}

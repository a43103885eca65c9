import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Qt.labs.settings
import Kivo.Style 1.0

// The window: restores its size and maximised state, shows the splash while the interface
// (MainWindow.qml) is created in the background, then hands over to it.
ApplicationWindow {
    id: mainWindow

    width: 500
    height: 650
    visible: true
    title: Qt.application.displayName

    onVisibilityChanged: function(newVisibility) {
        if (newVisibility !== Window.Hidden)
            windowSettings.visibility = newVisibility
    }

    Settings {
        id: windowSettings
        category: "MainWindow"
        property int visibility: 0
        property alias width: mainWindow.width
        property alias height: mainWindow.height

        onVisibilityChanged: {
            if (visibility === Window.Maximized)
                mainWindow.showMaximized()
        }
    }

    Loader {
        id: appLoader
        objectName: "appLoader"
        anchors.fill: parent
        active: false
        asynchronous: true
        source: "qrc:/MainWindow.qml"

        onLoaded: {
            splash.finish()
            mainInitTimer.start()
        }
        onStatusChanged: {
            if (status === Loader.Error)
                splash.error("Failed to start :(")
        }
    }

    Timer {
        id: mainInitTimer
        interval: 1000
        repeat: false
        onTriggered: appLoader.item.init()
    }

    Component.onCompleted: appLoader.active = true

    // Drawn above the interface; it holds no input handlers, so once faded all input reaches
    // the interface below.
    Rectangle {
        id: splash
        objectName: "splash"

        property alias text: splashText.text
        property bool running: true

        function error(message) {
            console.log("Splash: " + message)
            ring.collapse()
            splashText.text = message
        }

        function finish() {
            ring.collapse()
            splashIcon.opacity = 0
            splashText.opacity = 0
            stopTimer.start()
        }

        anchors.fill: parent
        color: "white"

        Behavior on opacity { NumberAnimation { duration: 500 } }

        Timer {
            id: stopTimer
            interval: 500
            repeat: false
            onTriggered: splash.opacity = 0
        }

        Column {
            anchors.centerIn: parent

            Image {
                id: splashIcon
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(splash.width, splash.height) / 3
                height: width
                sourceSize.width: width
                sourceSize.height: height
                source: "qrc:/icon/kivo_app.svg"
                Behavior on opacity { NumberAnimation { duration: 500 } }
            }

            Text {
                id: splashText
                objectName: "splashText"
                anchors.horizontalCenter: parent.horizontalCenter
                text: ""
                Behavior on opacity { NumberAnimation { duration: 500 } }
            }
        }

        Item {
            id: ring
            objectName: "ballRing"

            property int radius: width / 2
            property int ballSize: width / 15
            readonly property int ballCount: 17

            function collapse() {
                radius = 0
                ballSize = 0
                opacity = 0
            }

            anchors.centerIn: parent
            width: Math.min(splash.width, splash.height) / 1.4
            height: width
            visible: opacity > 0

            Behavior on radius { NumberAnimation { duration: 500 } }
            Behavior on ballSize { NumberAnimation { duration: 500 } }
            Behavior on opacity { NumberAnimation { duration: 500 } }

            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 15000
                loops: Animation.Infinite
                running: splash.running
            }

            Repeater {
                model: ring.ballCount

                Rectangle {
                    required property int index
                    readonly property real lift: ring.radius - ring.ballSize / 2

                    x: (ring.width - width) / 2
                    y: (ring.height - height) / 2 - lift
                    width: ring.ballSize
                    height: width
                    radius: width / 2
                    color: AppStyle.colorForeground
                    transform: Rotation {
                        origin.x: ring.ballSize / 2
                        origin.y: ring.ballSize / 2 + lift
                        angle: index / ring.ballCount * 360
                    }
                }
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Kivo.Style

// A tab bar for CustomTabButtons, a little taller than a button.
TabBar {
    id: control

    implicitHeight: AppStyle.standardButtonHeight + 3 * AppStyle.separatorSize
    height: implicitHeight

    background: Rectangle {
        objectName: "tabBarBackground"
        color: AppStyle.colorBackgroundUnselected
        opacity: control.enabled ? 1.0 : 0.3
    }
}

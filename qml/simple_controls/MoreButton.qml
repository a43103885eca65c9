import QtQuick
import Kivo.Style

// Shows more or less: a click flips showMore, and the arrow turns up (180 degrees) while it
// is true.
CustomToolButton {
    id: control

    property bool showMore: false

    function toggleMore() {
        showMore = !showMore
    }

    implicitWidth: AppStyle.standardButtonHeight
    implicitHeight: AppStyle.standardButtonHeight
    icon.source: "qrc:img/arrow_down.svg"
    text: ""
    checkable: false
    rotation: showMore ? 180 : 0

    Behavior on rotation {
        NumberAnimation { duration: 200; easing.type: Easing.Linear }
    }

    onClicked: toggleMore()
}

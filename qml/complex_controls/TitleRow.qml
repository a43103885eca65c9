import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kivo.Style
import "qrc:/simple_controls"

// The header of every stage and of the main menu: the page title and subtitle between the
// back and menu buttons (left) and the forward button (right), an optional device strip above
// the title and an optional pull-down drawer that hangs from the row and dims the page below.
// Everything shown is bound from outside; the row reports only through its three signals.
Rectangle {
    id: titleRow

    property string titleText: "no title set"
    property string subTitleText: ""

    property bool backButtonVisible: false
    property bool backButtonEnabled: navigateBackButton.opacity > 0
    property url backButtonIconSource: backButtonDefaultIconSource
    property string backButtonText: backButtonDefaultText
    readonly property string backButtonDefaultText: ""
    readonly property string backButtonDefaultIconSource: "qrc:/img/arrow_left.svg"

    property bool forwardButtonVisible: false
    property bool forwardButtonEnabled: navigateForwardButton.opacity > 0
    property url forwardButtonIconSource: forwardButtonDefaultIconSource
    property string forwardButtonText: forwardButtonDefaultText
    readonly property string forwardButtonDefaultText: ""
    readonly property string forwardButtonDefaultIconSource: "qrc:/img/arrow_right.svg"

    property bool menuButtonVisible: false
    property bool menuButtonChecked: false

    property bool devInfoAreaVisible: false
    property Item devInfoAreaContent: null

    property bool drawerVisible: false
    property Item drawerContent: null

    // How far the drawer is pulled down, 0 (closed) to 1 (open). Content no taller than the
    // row leaves no way to travel: the drawer then counts as open or closed only.
    readonly property real drawerTravel: drawerContentControl.height - height
    readonly property real drawerOpenness: {
        if (!drawerVisible)
            return 0
        if (drawerTravel <= 0)
            return drawer.isOpen ? 1 : 0
        return Math.max(0, Math.min(1, drawer.y / drawerTravel))
    }
    // The navigating parts fade out almost as soon as the drawer starts to move.
    readonly property real navigationOpacity: 1 - Math.pow(drawerOpenness, 0.2)

    signal backButtonClicked()
    signal forwardButtonClicked()
    signal menuButtonClicked()

    function closeDrawer() {
        drawer.isOpen = false
        moveDrawer(0)
    }

    function openDrawer() {
        drawer.isOpen = true
        moveDrawer(drawerTravel)
    }

    function moveDrawer(position) {
        drawerAnimation.stop()
        drawerAnimation.to = position
        drawerAnimation.start()
    }

    // End of a drag. The thresholds are fractions of the content height, not of the travel.
    function settleDrawer() {
        const contentHeight = drawerContentControl.height
        if (drawer.isOpen) {
            if (drawer.y < contentHeight * 3 / 4)
                closeDrawer()
            else
                openDrawer()
        } else {
            if (drawer.y > contentHeight / 4)
                openDrawer()
            else
                closeDrawer()
        }
    }

    function toggleDrawer() {
        if (drawer.isOpen)
            closeDrawer()
        else
            openDrawer()
    }

    width: parent ? parent.width : 0
    implicitHeight: titleCenterItem.implicitHeight
    color: AppStyle.colorPrimary

    RowLayout {
        objectName: "titleRowLayout"
        anchors.fill: parent
        anchors.margins: AppStyle.standardMargin
        spacing: AppStyle.standardMargin

        // Both side slots keep their widths whether their buttons show or not, so the title
        // stays in place.
        Item {
            objectName: "titleLeftSlot"
            Layout.fillHeight: true
            Layout.preferredWidth: Math.max(navigateBackButton.implicitWidth, menuButton.implicitWidth)

            CustomToolButton {
                id: navigateBackButton
                objectName: "navigateBackButton"
                width: parent.width
                height: parent.height
                visible: titleRow.backButtonVisible
                enabled: titleRow.backButtonEnabled
                opacity: titleRow.navigationOpacity
                icon.source: titleRow.backButtonIconSource
                text: titleRow.backButtonText
                onClicked: titleRow.backButtonClicked()
            }

            CustomToolButton {
                id: menuButton
                objectName: "menuButton"
                width: parent.width
                height: parent.height
                visible: titleRow.menuButtonVisible
                enabled: opacity > 0
                opacity: titleRow.navigationOpacity
                checked: titleRow.menuButtonChecked
                icon.source: "qrc:/img/burger.svg"
                text: ""
                onClicked: titleRow.menuButtonClicked()
            }
        }

        ColumnLayout {
            id: titleCenterItem
            objectName: "titleCenterItem"
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            Control {
                id: deviceInfoArea
                objectName: "deviceInfoArea"
                Layout.fillWidth: true
                visible: titleRow.devInfoAreaVisible
                opacity: titleRow.navigationOpacity
                contentItem: titleRow.devInfoAreaContent
            }

            TextPageTitle {
                id: pageTitleText
                objectName: "pageTitleText"
                Layout.fillWidth: true
                text: titleRow.titleText
                opacity: (enabled ? 1.0 : 0.3) * titleRow.navigationOpacity
            }

            TextPrimary {
                id: pageSubTitleText
                objectName: "pageSubTitleText"
                Layout.fillWidth: true
                text: titleRow.subTitleText
                horizontalAlignment: pageTitleText.horizontalAlignment
            }

            // Room for the drawer handle.
            Item {
                objectName: "drawerHandleSpacer"
                Layout.preferredWidth: 1
                Layout.preferredHeight: titleRow.drawerVisible ? AppStyle.fontSizeBar : 0
            }
        }

        Item {
            objectName: "titleRightSlot"
            Layout.fillHeight: true
            Layout.preferredWidth: navigateForwardButton.implicitWidth

            CustomToolButton {
                id: navigateForwardButton
                objectName: "navigateForwardButton"
                width: parent.width
                height: parent.height
                visible: titleRow.forwardButtonVisible
                enabled: titleRow.forwardButtonEnabled
                opacity: titleRow.navigationOpacity
                icon.source: titleRow.forwardButtonIconSource
                text: titleRow.forwardButtonText
                onClicked: titleRow.forwardButtonClicked()
            }
        }
    }

    // Dims the page below the row while the drawer is out and takes every press meant for it.
    Rectangle {
        id: dimLayer
        objectName: "drawerDimLayer"
        x: 0
        y: titleRow.height
        width: titleRow.width
        height: 100000
        color: AppStyle.colorPopupDim
        opacity: titleRow.drawerOpenness

        MouseArea {
            objectName: "drawerDimMouseArea"
            anchors.fill: parent
            enabled: dimLayer.opacity > 0
            acceptedButtons: Qt.AllButtons
            hoverEnabled: enabled
            preventStealing: true
            onWheel: function(wheel) { wheel.accepted = true }
        }
    }

    Item {
        id: drawer
        objectName: "drawer"

        property bool isOpen: false

        anchors.horizontalCenter: parent.horizontalCenter
        width: titleCenterItem.width
        height: titleRow.height
        visible: titleRow.drawerVisible

        // An open drawer follows a change of the content's or the row's height, also while it
        // slides open.
        Connections {
            target: titleRow
            function onDrawerTravelChanged() {
                if (!drawer.isOpen || dragArea.drag.active || clickOpener.drag.active)
                    return
                if (drawerAnimation.running)
                    titleRow.moveDrawer(titleRow.drawerTravel)
                else
                    drawer.y = titleRow.drawerTravel
            }
        }

        NumberAnimation {
            id: drawerAnimation
            target: drawer
            property: "y"
            duration: 200
        }

        MouseArea {
            id: dragArea
            objectName: "drawerDragArea"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: drawer.width
            height: drawerContentControl.height
            drag.target: drawer
            drag.axis: Drag.YAxis
            drag.onActiveChanged: {
                if (drag.active)
                    drawerAnimation.stop()
                else
                    titleRow.settleDrawer()
            }
        }

        Control {
            id: drawerContentControl
            objectName: "drawerContent"
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: titleRow.width
            padding: AppStyle.standardRadius
            opacity: titleRow.drawerOpenness
            enabled: opacity > 0
            contentItem: titleRow.drawerContent
            background: Rectangle {
                color: AppStyle.colorPrimary
                border.color: AppStyle.colorButtonBorder
                radius: AppStyle.standardRadius
            }
        }

        Row {
            id: drawerHandle
            objectName: "drawerHandle"
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: AppStyle.standardMargin
            spacing: 5

            Repeater {
                model: 3
                Rectangle {
                    width: 10
                    height: 10
                    radius: 5
                    border.color: AppStyle.colorButtonBorder
                    color: clickOpener.containsMouse ? AppStyle.colorAccent : AppStyle.colorForeground
                }
            }
        }

        MouseArea {
            id: clickOpener
            objectName: "clickOpener"
            anchors.fill: drawerHandle
            hoverEnabled: true
            drag.target: drawer
            drag.axis: Drag.YAxis
            drag.onActiveChanged: {
                if (drag.active)
                    drawerAnimation.stop()
                else
                    titleRow.settleDrawer()
            }
            onClicked: titleRow.toggleDrawer()
        }
    }
}

import QtQuick
import QtQuick.Controls
import Kivo.Style

// The base of the light-weight popups and menus: fades in and out, on a rounded surface. Size,
// position, modality and close policy are the user's.
Popup {
    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0.0; to: 1.0 }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1.0; to: 0.0 }
    }

    background: Rectangle {
        objectName: "popupBackground"
        color: AppStyle.colorPrimary
        border.color: AppStyle.colorButtonBorder
        radius: AppStyle.standardRadius
    }

    Overlay.modal: Rectangle {
        color: AppStyle.colorPopupDim
    }
    Overlay.modeless: Rectangle {
        color: AppStyle.colorPopupDim
    }
}

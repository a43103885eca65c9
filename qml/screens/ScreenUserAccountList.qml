import QtQuick
import "qrc:/simple_controls"

// Stand-in with the inputs and signals the user-management stage wires; its content comes later.
CustomPage {
    id: page
    objectName: "screenUserAccountList"

    property var model: null

    signal changeAccount(int slot, bool isUserAccount)
}

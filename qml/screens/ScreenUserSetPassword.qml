import QtQuick
import "qrc:/simple_controls"

// Stand-in with the inputs and signals the user-management stage wires; its content comes later.
CustomPage {
    id: page
    objectName: "screenUserSetPassword"

    property int passwordCheck: 0
    property int passwordMinLength: 0
    property string password: ""
    property string passwordRepeated: ""

    signal checkPassword()
    signal setPassword()
    signal skipPassword()
}

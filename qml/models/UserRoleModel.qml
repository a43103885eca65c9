import QtQuick

// The twelve user-role bits of the device (element i holds bit 2^i), their names and the
// masks the screens offer. The user-management handler passes the same bits to and from the
// device.
ListModel {
    id: model

    readonly property int accessMask: 119            // Control System … Safety Expert, no Manufacturer
    readonly property int accessMaskUser: 103        // as accessMask, without Security User
    readonly property int essentialUserMask: 16      // Security User, held by every user account
    readonly property int accessMaskAnonymous: 71    // Control System, Operator, Technician, Safety Expert
    readonly property int accessMaskAnonymousBLE: 3  // Control System, Operator
    readonly property int interfaceMask: 896         // Modbus, Bluetooth, USB

    // The names of the roles set in the mask, in element order.
    function roleNames(roles) {
        const names = []
        for (let i = 0; i < count; ++i) {
            if ((roles & get(i).bit) !== 0)
                names.push(roleName(i))
        }
        return names
    }

    // name holds the translation id: a binding that shows it through qsTrId follows a change
    // of language.
    function roleName(index) {
        return qsTrId(get(index).name)
    }

    ListElement { name: QT_TRID_NOOP("user_role_control_system"); bit: 1; interfaceControl: false }
    ListElement { name: QT_TRID_NOOP("user_role_operator"); bit: 2; interfaceControl: false }
    ListElement { name: QT_TRID_NOOP("user_role_technician"); bit: 4; interfaceControl: false }
    ListElement { name: QT_TRID_NOOP("user_role_manufacturer"); bit: 8; interfaceControl: false }
    ListElement { name: QT_TRID_NOOP("user_role_security_user"); bit: 16; interfaceControl: false }
    ListElement { name: QT_TRID_NOOP("user_role_security_admin"); bit: 32; interfaceControl: false }
    ListElement { name: QT_TRID_NOOP("user_role_safety_expert"); bit: 64; interfaceControl: false }
    ListElement { name: QT_TRID_NOOP("user_role_modbus_access_authorized"); bit: 128; interfaceControl: true }
    ListElement { name: QT_TRID_NOOP("user_role_ble_access_authorized"); bit: 256; interfaceControl: true }
    ListElement { name: QT_TRID_NOOP("user_role_usb_access_authorized"); bit: 512; interfaceControl: true }
    ListElement { name: QT_TRID_NOOP("user_role_developer"); bit: 1024; interfaceControl: false }
    ListElement { name: QT_TRID_NOOP("user_role_update_specialist"); bit: 2048; interfaceControl: false }
}

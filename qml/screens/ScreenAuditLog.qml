import QtQuick
import "qrc:/simple_controls"

// The device's audit log.
// Stand-in with the inputs and signals the hub wires; its content comes later.
CustomPage {
    objectName: "screenAuditLog"

    property var auditLogModel: null

    signal updateAuditLog()
    signal goBack()
}

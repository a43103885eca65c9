import QtQml
import QtQuick
import Kivo.Helper 1.0
import Kivo.Models 1.0
import Kivo.Style 1.0
import Kivo.Utils 1.0
import Handler.Interfaces 1.0

// Prints what start-up published and registered for the interface, one fact a line, then
// quits.
QtObject {
    property QtObject qrCodeSource: QrCodeSource { accountName: "alice"; secret: "JBSWY3DPEHPK3PXP"; active: true }
    property Item qrCode: Image { source: qrCodeSource.source }
    property list<QtObject> registered: [
        WakeLock {},
        SortFilterModel {},
        TextFileReader {},
        Utf8LengthValidator {},
        CommunicationInterfaces {}
    ]

    Component.onCompleted: {
        console.log("mainArguments=" + JSON.stringify(mainArguments))
        console.log("Compile_Date=" + Compile_Date)
        console.log("VCS_Revision=" + VCS_Revision)
        console.log("defaultLanguage=" + Translator.defaultLanguage)
        console.log("applicationName=" + Qt.application.name)
        console.log("displayName=" + Qt.application.displayName)
        console.log("version=" + Qt.application.version)
        console.log("registered=" + registered.length + " standardButtonHeight=" + AppStyle.standardButtonHeight)
        console.log("qrCode=" + qrCode.status + " " + qrCode.implicitWidth + "x" + qrCode.implicitHeight)
        Qt.callLater(Qt.quit)
    }
}

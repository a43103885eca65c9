import QtQuick
import QtQuick.Pdf
import "qrc:/simple_controls"

// The licence agreement as a PDF document, German on a German system locale (any country),
// English otherwise. Accept is offered only once a page of the document is on screen: a
// document that fails to load can never be accepted. Shown for information (showForInfo),
// the dialog has a single Close button.
CustomDialog {
    id: dialog

    readonly property int eulaVersion: 1
    property bool showForInfo: false
    // The system locale decides, not the language chosen in the menu.
    property url documentSource: Qt.locale().name.startsWith("de_") ? "qrc:/eula/eula_de.pdf"
                                                                    : "qrc:/eula/eula_en.pdf"
    readonly property bool documentShown: pdfDocument.status === PdfDocument.Ready
                                          && pdfDocument.pageCount > 0
                                          && pdfView.currentPageRenderingStatus === Image.Ready
    readonly property alias pageCount: pdfDocument.pageCount

    objectName: "dialogEula"
    dialogTitle: qsTrId("dialog_title_eula")
    acceptButtonText: showForInfo ? qsTrId("button_close") : qsTrId("button_text_accept")
    acceptButtonIcon: showForInfo ? "qrc:/img/close.svg" : "qrc:/img/agree.svg"
    acceptButtonEnabled: showForInfo || documentShown
    rejectButtonText: qsTrId("button_text_exit")
    rejectButtonIcon: "qrc:/img/close.svg"
    rejectButtonVisible: !showForInfo

    PdfDocument {
        id: pdfDocument
        objectName: "eulaDocument"
        source: dialog.documentSource
    }

    PdfMultiPageView {
        id: pdfView
        objectName: "eulaView"
        anchors.fill: parent
        document: pdfDocument
        // A page always fits the view, whatever its width.
        onWidthChanged: fitPage()
        onHeightChanged: fitPage()
        Connections {
            target: pdfDocument
            function onStatusChanged() { pdfView.fitPage() }
        }
        function fitPage() {
            if (width > 0 && height > 0 && pdfDocument.status === PdfDocument.Ready)
                scaleToPage(width, height)
        }
    }
}

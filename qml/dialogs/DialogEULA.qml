import QtQuick
import QtQuick.Controls
import QtQuick.Pdf
import Kivo.Style
import "qrc:/simple_controls"

// The licence agreement as a PDF document, German on a German system locale (any country),
// English otherwise. Accept is offered only once a page of the document is on screen: a
// document that fails to load can never be accepted. Shown for information (showForInfo),
// the dialog has a single Close button.
CustomDialog {
    id: dialog

    readonly property int eulaVersion: 1
    property bool showForInfo: false
    // The system locale decides, not the language chosen in the menu: German for German of
    // any country, English for every other locale.
    property string systemLocaleName: Qt.locale().name
    property url documentSource: systemLocaleName.startsWith("de_") ? "qrc:/eula/eula_de.pdf"
                                                                    : "qrc:/eula/eula_en.pdf"
    readonly property bool documentShown: pdfDocument.status === PdfDocument.Ready
                                          && pdfDocument.pageCount > 0
                                          && pdfView.firstPageShown && pdfView.visible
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

    // The pages one below the other, each scaled to fit the view, drawn by Qt's PDF image
    // reader. Pages render on the GUI thread: with Qt 6.4's threaded loading, and with its PDF
    // page image, a page of a document shown before could stay unrendered for ever, and Accept
    // waits for page 1.
    ListView {
        id: pdfView
        objectName: "eulaView"

        readonly property size firstPageSize: pdfDocument.status === PdfDocument.Ready && pdfDocument.pageCount > 0
                                              ? pdfDocument.pagePointSize(0) : Qt.size(1, 1)
        // Rescaled on every change of the view's size: a page fits its width and height.
        readonly property real renderScale: Math.min(width / firstPageSize.width, height / firstPageSize.height)
        property bool firstPageShown: false

        anchors.fill: parent
        clip: true
        spacing: AppStyle.standardMargin
        model: pdfDocument.status === PdfDocument.Ready ? pdfDocument.pageCount : 0
        onModelChanged: firstPageShown = false
        ScrollBar.vertical: CustomScrollBar {}

        // A sheet of paper per page: the document is black on white in either theme, and
        // its pages are drawn without a background of their own.
        // While the dialog is torn down, its pages may outlive the document and the view they
        // read (the ids turn null): they then keep what they have.
        delegate: Rectangle {
            id: paper
            required property int index
            readonly property bool attached: pdfView !== null && pdfDocument !== null
            objectName: "eulaPaper" + index
            x: attached ? (pdfView.width - width) / 2 : 0
            width: attached ? pdfDocument.pagePointSize(index).width * pdfView.renderScale : 0
            height: attached ? pdfDocument.pagePointSize(index).height * pdfView.renderScale : 0
            color: "white"

            function reportFirstPage(ready) {
                if (paper.index === 0 && paper.attached)
                    pdfView.firstPageShown = ready
            }

            Image {
                objectName: "eulaPage" + paper.index
                anchors.fill: parent
                source: paper.attached ? pdfDocument.source : ""
                currentFrame: paper.index
                asynchronous: false
                sourceSize.width: width * Screen.devicePixelRatio
                fillMode: Image.PreserveAspectFit
                onStatusChanged: paper.reportFirstPage(status === Image.Ready)
                Component.onCompleted: paper.reportFirstPage(status === Image.Ready)
            }
        }
    }
}

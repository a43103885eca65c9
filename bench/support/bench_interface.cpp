/*
 * Builds what the interface benchmarks compile and lay out. document() assembles the QML text.
 * QmlInterface readies its engine with the program's context and translator, then hands the text
 * to its component. RenderControlWindow only sizes a window that belongs to its render control.
 */
#include "bench_interface.h"

#include "studio.h"

#include <QString>
#include <QUrl>

namespace KivoBench {

QByteArray document(const char* rootType, std::initializer_list<const char*> imports, const QByteArray& body)
{
    QByteArray text("import QtQuick\n");
    for (const char* import : imports)
        text += QByteArray("import ") + import + '\n';
    text += QByteArray(rootType) + " {\n";
    text += "    FontLoader { id: standardFont; source: \"qrc:/font/NotoSansDisplay-Regular.ttf\" }\n"
            "    FontLoader { id: standardFontLight; source: \"qrc:/font/NotoSansDisplay-Light.ttf\" }\n"
            "    FontLoader { id: standardFontMedium; source: \"qrc:/font/NotoSansDisplay-Medium.ttf\" }\n"
            "    FontLoader { id: monoFont; source: \"qrc:/font/NotoMono-Regular.ttf\" }\n";
    text += body;
    text += "\n}\n";
    return text;
}

QmlInterface::QmlInterface(const QByteArray& document, const char* url)
{
    // The context is published before setData, so the engine already carries it when the document
    // is handed to the component.
    publishStudioContext(engine, &translator, studioMainArguments(QStringLiteral("ProductionPKI"), false));
    component.setData(document, QUrl(QString::fromLatin1(url)));
}

RenderControlWindow::RenderControlWindow(QSize size) { window.resize(size); }

} // namespace KivoBench

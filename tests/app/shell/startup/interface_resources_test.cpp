// The interface's pictures as the program builds them in: every image a QML file names exists
// in the resources and draws something at icon size, and every picture is an SVG Tiny 1.2
// document that Qt Svg reads.

#include "support/qt_print.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <set>

namespace {

// Resource paths of images written in the interface's sources: "qrc:/img/x.svg" and the
// scheme-relative "qrc:img/x.svg" both name ":/img/x.svg".
std::set<QString> imagesNamedByTheInterface()
{
    static const QRegularExpression path(QStringLiteral(R"(qrc:/?(img/[A-Za-z0-9_.\-]+\.svg))"));
    std::set<QString> images;
    QDirIterator it(QStringLiteral(KIVO_SOURCE_DIR "/qml"), {"*.qml", "*.js"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        auto matches = path.globalMatch(QString::fromUtf8(file.readAll()));
        while (matches.hasNext())
            images.insert(QStringLiteral(":/") + matches.next().captured(1));
    }
    return images;
}

int coveredPixels(const QString& resource, QSize size)
{
    QImageReader reader(resource);
    reader.setScaledSize(size);
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    int covered = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            covered += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
    return covered;
}

TEST(InterfaceResourcesTest, EveryImageTheInterfaceNamesIsBuiltInAndDrawsAtIconSize)
{
    const std::set<QString> images = imagesNamedByTheInterface();
    EXPECT_TRUE(images.count(QStringLiteral(":/img/close.svg")));
    EXPECT_TRUE(images.count(QStringLiteral(":/img/more_options.svg"))) << "the scheme-relative form is found too";
    for (const QString& image : images) {
        ASSERT_TRUE(QFile::exists(image)) << image.toStdString() << " is named in qml/ but not built in";
        EXPECT_GT(coveredPixels(image, QSize(40, 40)), 40) << image.toStdString() << " draws (almost) nothing at 40 px";
    }
}

// Each picture: an <svg> root of version 1.2, profile tiny, with a view box; no arc commands in
// path data (Tiny has none), no element outside the few shapes the pictures use.
TEST(InterfaceResourcesTest, EveryPictureIsSvgTinyAndDraws)
{
    static const QSet<QString> tinyShapes = {"svg", "g", "path", "rect", "circle", "ellipse", "line", "polyline", "polygon"};
    QDirIterator it(QStringLiteral(":/img"), {"*.svg"}, QDir::Files);
    int pictures = 0;
    while (it.hasNext()) {
        const QString resource = it.next();
        ++pictures;
        QFile file(resource);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << resource.toStdString();
        QXmlStreamReader xml(&file);
        bool rootSeen = false;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            const QString name = xml.name().toString();
            EXPECT_TRUE(tinyShapes.contains(name)) << resource.toStdString() << ": <" << name.toStdString() << ">";
            if (!rootSeen) {
                rootSeen = true;
                EXPECT_EQ(name, "svg") << resource.toStdString();
                EXPECT_EQ(xml.attributes().value("version"), u"1.2") << resource.toStdString();
                EXPECT_EQ(xml.attributes().value("baseProfile"), u"tiny") << resource.toStdString();
                EXPECT_FALSE(xml.attributes().value("viewBox").isEmpty()) << resource.toStdString();
            }
            if (name == "path") {
                EXPECT_FALSE(xml.attributes().value("d").toString().contains(QRegularExpression("[Aa]")))
                    << resource.toStdString() << ": arc in path data";
            }
        }
        EXPECT_FALSE(xml.hasError()) << resource.toStdString() << ": " << xml.errorString().toStdString();
        EXPECT_GT(coveredPixels(resource, QSize(40, 40)), 40) << resource.toStdString();
    }
    EXPECT_GE(pictures, 72);
}

} // namespace

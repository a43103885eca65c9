#include "shell/startup/qr_code_provider.h"

#include "support/log_capture.h"

#include "support/qt_print.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <qrcodegen.hpp>

namespace {

// Reads a QR code back with zbarimg, after giving the image the white quiet zone that the
// provider leaves to the page around it.
QString readBack(const QImage& image)
{
    QImage framed(image.width() + 80, image.height() + 80, QImage::Format_RGB888);
    framed.fill(Qt::white);
    QPainter(&framed).drawImage(40, 40, image);
    QTemporaryDir dir;
    const QString path = dir.filePath("code.png");
    if (!framed.save(path)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    QProcess zbar;
    zbar.start(QStringLiteral(KIVO_ZBARIMG), {"--raw", "-q", path});
    if (!zbar.waitForFinished(30000) || zbar.exitCode() != 0) {
        ADD_FAILURE() << "zbarimg failed: " << zbar.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

TEST(QRCodeProviderTest, AVersionOneSymbolIsDrawnAt105Pixels)
{
    const auto symbol = qrcodegen::QrCode::encodeText("KIVO", qrcodegen::QrCode::Ecc::MEDIUM);
    ASSERT_EQ(symbol.getVersion(), 1);

    const QImage image = QRCodeProvider::draw(symbol);

    EXPECT_EQ(image.size(), QSize(105, 105));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    for (int y = 0; y < symbol.getSize(); ++y)
        for (int x = 0; x < symbol.getSize(); ++x) {
            const QRgb expected = symbol.getModule(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            // Each module is a full 5 x 5 block.
            for (const QPoint corner : {QPoint(0, 0), QPoint(4, 0), QPoint(0, 4), QPoint(4, 4), QPoint(2, 2)})
                ASSERT_EQ(image.pixel(5 * x + corner.x(), 5 * y + corner.y()), expected) << x << "," << y;
        }
    EXPECT_EQ(readBack(image), "KIVO");
}

TEST(QRCodeProviderTest, TheEnrolmentImageReadsBackAsTheExactLink)
{
    QRCodeProvider provider;
    QSize size;
    LogCapture log;

    const QImage image = provider.requestImage("alice/JBSWY3DPEHPK3PXP", &size, QSize());

    const QString link = "otpauth://totp/alice?period=10&secret=JBSWY3DPEHPK3PXP";
    const auto symbol = qrcodegen::QrCode::encodeText(link.toUtf8().constData(), qrcodegen::QrCode::Ecc::MEDIUM);
    EXPECT_EQ(image.size(), QSize(5 * symbol.getSize(), 5 * symbol.getSize()));
    EXPECT_EQ(size, image.size());
    EXPECT_EQ(readBack(image), link);
    EXPECT_FALSE(log.containsText("JBSWY3DPEHPK3PXP")) << "the secret is never logged";
}

struct LinkCase {
    const char* name;
    QString id;
    QString link;
    QString label; // as an authenticator app reads it back
    QString secret;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class EnrolmentLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(EnrolmentLinkTest, TheLabelStaysOneLabel)
{
    const LinkCase& c = GetParam();
    const QString link = QRCodeProvider::linkFor(c.id);
    EXPECT_EQ(link, c.link);

    const QUrl url(link, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
    EXPECT_EQ(url.scheme(), "otpauth");
    EXPECT_EQ(url.host(), "totp");
    EXPECT_EQ(url.path(QUrl::FullyDecoded), "/" + c.label);
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("secret"), c.secret);
    EXPECT_EQ(query.queryItemValue("period"), "10");
    EXPECT_FALSE(url.hasFragment());
}

INSTANTIATE_TEST_SUITE_P(
    Ids, EnrolmentLinkTest,
    ::testing::Values(
        LinkCase{"plain", "alice/JBSWY3DPEHPK3PXP", "otpauth://totp/alice?period=10&secret=JBSWY3DPEHPK3PXP", "alice", "JBSWY3DPEHPK3PXP"},
        LinkCase{"blankAndQuestionMark", "Bob Smith?/ABC", "otpauth://totp/Bob%20Smith%3F?period=10&secret=ABC", "Bob Smith?", "ABC"},
        LinkCase{"ampersandAndHash", "R&D #2/ABC", "otpauth://totp/R%26D%20%232?period=10&secret=ABC", "R&D #2", "ABC"},
        LinkCase{"twoSlashesKeepTheFirstInTheLabel", "plant/line 4/ABC", "otpauth://totp/plant%2Fline%204?period=10&secret=ABC",
                 "plant/line 4", "ABC"},
        LinkCase{"umlaut", QStringLiteral("Jürgen/ABC"), "otpauth://totp/J%C3%BCrgen?period=10&secret=ABC", QStringLiteral("Jürgen"), "ABC"},
        LinkCase{"encodedByTheInterface", "R%26D%20%232%2Fx/ABC", "otpauth://totp/R%26D%20%232%2Fx?period=10&secret=ABC",
                 "R&D #2/x", "ABC"},
        LinkCase{"noSlash", "ABC", "otpauth://totp/?period=10&secret=ABC", "", "ABC"}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(QRCodeProviderTest, ANameWithSpecialCharactersReadsBackUnbroken)
{
    QRCodeProvider provider;
    const QImage image = provider.requestImage("R&D #2?/JBSWY3DPEHPK3PXP", nullptr, QSize());
    EXPECT_EQ(readBack(image), "otpauth://totp/R%26D%20%232%3F?period=10&secret=JBSWY3DPEHPK3PXP");
}

TEST(QRCodeProviderTest, ARequestedSizeScalesWithoutSmoothing)
{
    QRCodeProvider provider;
    QSize size;
    const QImage image = provider.requestImage("alice/JBSWY3DPEHPK3PXP", &size, QSize(400, 300));
    EXPECT_EQ(image.size(), QSize(300, 300)) << "the aspect ratio is kept";
    EXPECT_NE(size, image.size()) << "the reported size is the drawn one";
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) {
            const QRgb p = image.pixel(x, y);
            ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << "no grey from smoothing at " << x << "," << y;
        }
}

TEST(QRCodeProviderTest, ALinkTooLongForAQRCodeGivesNoImage)
{
    QRCodeProvider provider;
    QSize size(1, 1);
    const QImage image = provider.requestImage(QString(5000, 'a') + "/SECRET", &size, QSize(100, 100));
    EXPECT_TRUE(image.isNull());
}

} // namespace

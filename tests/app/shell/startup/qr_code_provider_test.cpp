/*
 * Checks the image provider that turns enrolment links into QR codes, and the source object that
 * QML binds to it. Images are drawn at 5 pixels per module, black on white with no quiet zone, and
 * are verified by decoding them with zbarimg. The provider reaches a link only through a one-use
 * key from an EnrolmentLinkKeys store it shares with the source. The source issues, replaces and
 * revokes that key, while enrolmentLink builds the otpauth link with the account name
 * percent-escaped.
 */
#include "shell/startup/qr_code_provider.h"
#include "shell/startup/qr_code_source.h"

#include "support/log_capture.h"

#include "support/qt_print.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <memory>

#include <qrcodegen.hpp>

namespace {

// Reads a QR code back with zbarimg, after giving the image the white quiet zone that the
// provider leaves to the page around it.
QString readBack(const QImage& image)
{
    // 40 white pixels on every side, 80 in each dimension, supply the quiet zone the reader needs,
    // since the drawn image has none of its own.
    QImage framed(image.width() + 80, image.height() + 80, QImage::Format_RGB888);
    framed.fill(Qt::white);
    QPainter(&framed).drawImage(40, 40, image);
    // The PNG lives in a temporary directory that is removed when the function returns, after
    // zbarimg has finished with it.
    QTemporaryDir dir;
    const QString path = dir.filePath("code.png");
    if (!framed.save(path)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return {};
    }
    QProcess zbar;
    zbar.start(QStringLiteral(KIVO_ZBARIMG), {"--raw", "-q", path});
    // A timeout or a non-zero exit records a test failure and returns an empty string, so the
    // caller's comparison fails too. --raw prints only the decoded text, trimmed here of
    // surrounding whitespace.
    if (!zbar.waitForFinished(30000) || zbar.exitCode() != 0) {
        ADD_FAILURE() << "zbarimg failed: " << zbar.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
}

// A version 1 symbol is 21 modules wide, and 21 × 5 = 105 pixels.
TEST(QRCodeProviderTest, AVersionOneSymbolIsDrawnAt105Pixels)
{
    const auto symbol = qrcodegen::QrCode::encodeText("KIVO", qrcodegen::QrCode::Ecc::MEDIUM);
    ASSERT_EQ(symbol.getVersion(), 1);

    const QImage image = QRCodeProvider::draw(symbol);

    EXPECT_EQ(image.size(), QSize(105, 105));
    EXPECT_EQ(image.format(), QImage::Format_RGB888);
    for (int y = 0; y < symbol.getSize(); ++y)
        for (int x = 0; x < symbol.getSize(); ++x) {
            // Module (x, y) covers pixels 5x to 5x + 4 across and 5y to 5y + 4 down. A dark module
            // must be pure black and a light one pure white.
            const QRgb expected = symbol.getModule(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
            // Each module is a full 5 x 5 block.
            for (const QPoint corner : {QPoint(0, 0), QPoint(4, 0), QPoint(0, 4), QPoint(4, 4), QPoint(2, 2)})
                ASSERT_EQ(image.pixel(5 * x + corner.x(), 5 * y + corner.y()), expected) << x << "," << y;
        }
    EXPECT_EQ(readBack(image), "KIVO");
}

// A provider over a store of its own, with the link waiting under a fresh key.
struct KeyedProvider {
    std::shared_ptr<EnrolmentLinkKeys> keys = std::make_shared<EnrolmentLinkKeys>();
    // keys is declared first, so it already exists when the provider is built from it, and both
    // hold the same store.
    QRCodeProvider provider{keys};

    // Issues a fresh key and requests it at once, so every call uses up its own key.
    QImage request(const QString& link, QSize* size = nullptr, const QSize& requested = QSize())
    {
        return provider.requestImage(keys->issue(link), size, requested);
    }
};

const QString kAliceLink = "otpauth://totp/alice?period=10&secret=JBFHX9CSUMMI2IFV";

TEST(QRCodeProviderTest, TheEnrolmentImageReadsBackAsTheExactLink)
{
    KeyedProvider p;
    QSize size;
    LogCapture log;

    const QImage image = p.request(kAliceLink, &size);

    const auto symbol = qrcodegen::QrCode::encodeText(kAliceLink.toUtf8().constData(), qrcodegen::QrCode::Ecc::MEDIUM);
    // The expected side is 5 pixels per module of a symbol encoded from the same text at MEDIUM
    // error correction.
    EXPECT_EQ(image.size(), QSize(5 * symbol.getSize(), 5 * symbol.getSize()));
    EXPECT_EQ(size, image.size());
    EXPECT_EQ(readBack(image), kAliceLink);
    EXPECT_FALSE(log.containsText("JBFHX9CSUMMI2IFV")) << "the secret is never logged";
}

// The address names a key, never the secret; the key serves one image, and a revoked, used or
// made-up key draws nothing and logs no secret.
TEST(QRCodeProviderTest, AKeyServesOneImageAndNamesNoSecret)
{
    KeyedProvider p;
    LogCapture log;
    const QString key = p.keys->issue(kAliceLink);
    EXPECT_FALSE(key.contains("JBFHX9CSUMMI2IFV"));
    // A key is 32 lowercase hex digits carrying no part of the link. Issuing the same link again
    // yields a second key, so two are pending.
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{32}$").match(key).hasMatch()) << key.toStdString();
    EXPECT_NE(p.keys->issue(kAliceLink), key) << "every issue is a fresh key";
    EXPECT_EQ(p.keys->pendingCount(), 2);

    // The first request draws and uses the key. The second gets a null image and sets the size to
    // 0 × 0, which is why size starts at 1 × 1.
    EXPECT_FALSE(p.provider.requestImage(key, nullptr, QSize()).isNull());
    QSize size(1, 1);
    EXPECT_TRUE(p.provider.requestImage(key, &size, QSize()).isNull()) << "a used key";
    EXPECT_EQ(size, QSize(0, 0));
    EXPECT_TRUE(p.provider.requestImage("alice/JBFHX9CSUMMI2IFV", nullptr, QSize()).isNull()) << "the old address form";

    const QString revoked = p.keys->issue(kAliceLink);
    // Revoking a key before any request also leaves nothing to draw.
    p.keys->revoke(revoked);
    EXPECT_TRUE(p.provider.requestImage(revoked, nullptr, QSize()).isNull());
    EXPECT_FALSE(log.containsText("JBFHX9CSUMMI2IFV"));
}

// One escaping case: the account name, the exact link expected, and the label the link decodes
// back to.
struct LinkCase {
    const char* name;
    QString accountName;
    QString link;
    QString label; // as an authenticator app reads it back
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class EnrolmentLinkTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(EnrolmentLinkTest, TheLabelStaysOneLabel)
{
    const LinkCase& c = GetParam();
    // The secret ABC needs no escaping, so each case exercises only how the name is escaped into
    // the path.
    const QString link = QRCodeProvider::enrolmentLink(c.accountName, "ABC");
    EXPECT_EQ(link, c.link);

    // Strict parsing rejects unescaped stray characters. Because the fully decoded path must equal
    // the label, a slash, ampersand or hash in the name stays inside one label, and a hash cannot
    // start a fragment.
    const QUrl url(link, QUrl::StrictMode);
    ASSERT_TRUE(url.isValid()) << url.errorString().toStdString();
    EXPECT_EQ(url.scheme(), "otpauth");
    EXPECT_EQ(url.host(), "totp");
    EXPECT_EQ(url.path(QUrl::FullyDecoded), "/" + c.label);
    const QUrlQuery query(url);
    EXPECT_EQ(query.queryItemValue("secret"), "ABC");
    EXPECT_EQ(query.queryItemValue("period"), "10");
    EXPECT_FALSE(url.hasFragment());
}

// In percentSign, the name 100%25 becomes 100%2525 and decodes back to 100%25, so a percent sign
// is escaped rather than passed through. An empty name leaves an empty label. The name field also
// names each test.
INSTANTIATE_TEST_SUITE_P(
    Names, EnrolmentLinkTest,
    ::testing::Values(LinkCase{"plain", "alice", "otpauth://totp/alice?period=10&secret=ABC", "alice"},
                      LinkCase{"blankAndQuestionMark", "Bob Smith?", "otpauth://totp/Bob%20Smith%3F?period=10&secret=ABC", "Bob Smith?"},
                      LinkCase{"ampersandAndHash", "R&D #2", "otpauth://totp/R%26D%20%232?period=10&secret=ABC", "R&D #2"},
                      LinkCase{"slash", "plant/line 4", "otpauth://totp/plant%2Fline%204?period=10&secret=ABC", "plant/line 4"},
                      LinkCase{"umlaut", QStringLiteral("J\u00fcrgen"), "otpauth://totp/J%C3%BCrgen?period=10&secret=ABC",
                               QStringLiteral("J\u00fcrgen")},
                      LinkCase{"percentSign", "100%25", "otpauth://totp/100%2525?period=10&secret=ABC", "100%25"},
                      LinkCase{"empty", "", "otpauth://totp/?period=10&secret=ABC", ""}),
    [](const ::testing::TestParamInfo<LinkCase>& info) { return std::string(info.param.name); });

TEST(QRCodeProviderTest, ANameWithSpecialCharactersReadsBackUnbroken)
{
    KeyedProvider p;
    // The escaped link passes through key, image and decoder unchanged, with ?, & and # still
    // escaped.
    const QImage image = p.request(QRCodeProvider::enrolmentLink("R&D #2?", "JBFHX9CSUMMI2IFV"));
    EXPECT_EQ(readBack(image), "otpauth://totp/R%26D%20%232%3F?period=10&secret=JBFHX9CSUMMI2IFV");
}

TEST(QRCodeProviderTest, ARequestedSizeScalesWithoutSmoothing)
{
    KeyedProvider p;
    QSize size;
    // A 400 × 300 request yields 300 × 300, so the smaller side bounds a square image. The
    // reported size is the unscaled drawing, not the returned image.
    const QImage image = p.request(kAliceLink, &size, QSize(400, 300));
    EXPECT_EQ(image.size(), QSize(300, 300)) << "the aspect ratio is kept";
    EXPECT_NE(size, image.size()) << "the reported size is the drawn one";
    // Every 7th pixel in both directions is sampled; any grey would show a smoothing scale.
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) {
            const QRgb p = image.pixel(x, y);
            ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(255, 255, 255)) << "no grey from smoothing at " << x << "," << y;
        }
}

TEST(QRCodeProviderTest, ALinkTooLongForAQRCodeGivesNoImage)
{
    KeyedProvider p;
    QSize size(1, 1);
    // 5000 characters are more than one QR symbol holds, so the provider returns a null image.
    const QImage image = p.request(QRCodeProvider::enrolmentLink(QString(5000, 'a'), "SECRET"), &size, QSize(100, 100));
    EXPECT_TRUE(image.isNull());
}

// The QML side: a key only while active and with a secret; every change replaces it, the old
// one revoked, and the end of the source revokes its last.
TEST(QrCodeSourceTest, HoldsOneKeyWhileActive)
{
    const auto keys = std::make_shared<EnrolmentLinkKeys>();
    QRCodeProvider provider(keys);
    // The source shares the provider's store, so the keys it issues are the ones the provider
    // accepts.
    auto source = std::make_unique<QrCodeSource>(keys);
    source->setAccountName("alice");
    source->setSecret("JBFHX9CSUMMI2IFV");
    // A name and a secret alone issue no key; one is issued only on activation.
    EXPECT_EQ(source->source(), "") << "inactive";
    EXPECT_EQ(keys->pendingCount(), 0);

    source->setActive(true);
    const QString first = source->source();
    ASSERT_TRUE(first.startsWith("image://qrcode/"));
    EXPECT_FALSE(first.contains("JBFHX9CSUMMI2IFV"));
    EXPECT_FALSE(first.contains("alice"));
    EXPECT_EQ(keys->pendingCount(), 1);

    // A name change while active issues a new key and revokes the old one. The pending count stays
    // 1, and the first key draws nothing.
    source->setAccountName("R&D #2");
    const QString second = source->source();
    EXPECT_NE(second, first);
    EXPECT_EQ(keys->pendingCount(), 1) << "the old key is revoked";
    EXPECT_TRUE(provider.requestImage(first.mid(15), nullptr, QSize()).isNull());
    // Requesting the second key uses it up, and its image holds the new escaped name with the same
    // secret.
    EXPECT_EQ(readBack(provider.requestImage(second.mid(15), nullptr, QSize())),
              "otpauth://totp/R%26D%20%232?period=10&secret=JBFHX9CSUMMI2IFV");

    // An empty secret clears the source; setting a secret again issues exactly one key.
    source->setSecret("");
    EXPECT_EQ(source->source(), "") << "no secret, no code";
    source->setSecret("MFRGGZDF");
    EXPECT_EQ(keys->pendingCount(), 1);
    // Destroying the source revokes its remaining key, which empties the store.
    source.reset();
    EXPECT_EQ(keys->pendingCount(), 0) << "the end of the source revokes its key";
}

} // namespace

#include "support/picture_comparison.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>

namespace {

// A screen-sized picture in the interface's colours with a label drawn at (x, y).
QImage screenWithLabel(const QString& label, int x = 380, int y = 760)
{
    QImage picture(500, 800, QImage::Format_ARGB32);
    picture.fill(QColor(0xd6, 0xe4, 0xf0));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(20, 20, 460, 60, Qt::white);
    QFont font(QStringLiteral("Noto Sans Display"));
    font.setPixelSize(11);
    painter.setFont(font);
    painter.setPen(QColor(0x00, 0x5a, 0xa0));
    painter.drawText(30, 55, QStringLiteral("Flame failure detection time"));
    painter.drawText(x, y, label);
    return picture;
}

// The rule the interface tests used before: at most 0.5 % of the pixels beyond a 10 % fuzz.
bool passesShareRuleAlone(const PictureComparison::Outcome& outcome)
{
    return double(outcome.differing) <= 0.005 * double(outcome.total);
}

TEST(PictureComparison, EqualPicturesMatch)
{
    const QImage picture = screenWithLabel(QStringLiteral("Eingabe"));
    const auto outcome = PictureComparison::compare(picture, picture);
    EXPECT_TRUE(outcome.matches);
    EXPECT_EQ(outcome.differing, 0);
    EXPECT_EQ(outcome.total, 500 * 800);
}

// A tool button's label that changed, or one that stayed untranslated, is a few hundred
// pixels of a large screen: too few for a share of the whole picture, enough for a window.
TEST(PictureComparison, ChangedLabelsFail)
{
    const struct {
        const char* shown;
        const char* expected;
    } cases[] = {
        {"Übernehmen", "Eingabe"},
        {"Filter #3", "Filter #8"},
        {"Apply", "Übernehmen"},
        {"1.5 s", "1.0 s"},
    };
    for (const auto& c : cases) {
        const auto outcome = PictureComparison::compare(screenWithLabel(QString::fromUtf8(c.shown)),
                                                        screenWithLabel(QString::fromUtf8(c.expected)));
        EXPECT_FALSE(outcome.matches) << c.shown << " for " << c.expected << ": " << outcome.describe().toStdString();
        EXPECT_TRUE(passesShareRuleAlone(outcome)) << c.shown << ": the old rule would have caught it";
        EXPECT_TRUE(outcome.worstWindow.intersects(QRect(380, 740, 120, 30))) << c.shown;
    }
}

TEST(PictureComparison, AMovedLabelFails)
{
    const auto outcome = PictureComparison::compare(screenWithLabel(QStringLiteral("Eingabe"), 381),
                                                    screenWithLabel(QStringLiteral("Eingabe"), 380));
    EXPECT_FALSE(outcome.matches) << outcome.describe().toStdString();
}

// What differs from one renderer to the next: shading of anti-aliased edges by a few levels,
// and here and there a single pixel.
TEST(PictureComparison, RendererNoisePasses)
{
    const QImage reference = screenWithLabel(QStringLiteral("Eingabe"));
    QImage shot = reference.copy();
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            const int shade = (x + y) % 2 == 0 ? 20 : -20;
            shot.setPixel(x, y, qRgb(std::clamp(qRed(p) + shade, 0, 255), std::clamp(qGreen(p) - shade, 0, 255),
                                     std::clamp(qBlue(p) + shade, 0, 255)));
        }
    for (int i = 0; i < 300; ++i)
        shot.setPixel((i * 37) % 500, (i * 53) % 800, qRgb(255, 0, 0));
    const auto outcome = PictureComparison::compare(shot, reference);
    EXPECT_TRUE(outcome.matches) << outcome.describe().toStdString();
    EXPECT_EQ(outcome.differing, 300);
}

// Windows are not fixed tiles: a cluster on the border of two tiles is one cluster.
TEST(PictureComparison, AClusterAcrossAnyBorderFails)
{
    const QImage reference = screenWithLabel(QString());
    for (const QPoint corner : {QPoint(14, 14), QPoint(15, 30), QPoint(31, 47), QPoint(497, 797)}) {
        QImage shot = reference.copy();
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                if (corner.x() + dx < shot.width() && corner.y() + dy < shot.height())
                    shot.setPixel(corner.x() + dx, corner.y() + dy, qRgb(0, 0, 0));
        const auto outcome = PictureComparison::compare(shot, reference);
        EXPECT_FALSE(outcome.matches) << corner.x() << "," << corner.y() << ": " << outcome.describe().toStdString();
        EXPECT_GE(outcome.worstWindowCount, 5) << corner.x() << "," << corner.y();
    }
}

// A patch of one colour that turned to another: within the channel tolerance it is shading,
// beyond it a changed colour, however far beyond. The patch is larger than a window's allowance.
TEST(PictureComparison, AColourChangeFailsBeyondTheChannelTolerance)
{
    const struct {
        int red;
        int green;
        int blue;
        bool matches;
    } cases[] = {
        {0, 25, 0, true},    {0, -25, 0, true},   {25, 25, 25, true}, {0, 26, 0, false},
        {0, 0, -26, false},  {26, 26, 26, false}, {0, 100, 0, false}, {-100, 0, 0, false},
    };
    const QRect patch(200, 300, 8, 8);
    const int grey = 120;
    QImage reference = screenWithLabel(QStringLiteral("Eingabe"));
    QPainter(&reference).fillRect(patch, QColor(grey, grey, grey));
    for (const auto& c : cases) {
        QImage shot = reference.copy();
        QPainter(&shot).fillRect(patch, QColor(grey + c.red, grey + c.green, grey + c.blue));
        const auto outcome = PictureComparison::compare(shot, reference);
        const std::string change = std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
        EXPECT_EQ(outcome.matches, c.matches) << change << ": " << outcome.describe().toStdString();
        EXPECT_EQ(outcome.differing, c.matches ? 0 : patch.width() * patch.height()) << change;
    }
}

TEST(PictureComparison, ManyScatteredPixelsFailByTheirShare)
{
    const QImage reference = screenWithLabel(QString());
    QImage shot = reference.copy();
    for (int y = 0; y < shot.height(); y += 20)
        for (int x = 0; x < shot.width(); x += 20)
            shot.setPixel(x, y, qRgb(0, 0, 0));
    const auto outcome = PictureComparison::compare(shot, reference);
    EXPECT_FALSE(outcome.matches) << outcome.describe().toStdString();
    EXPECT_LE(outcome.worstWindowCount, 1);
}

TEST(PictureComparison, PicturesOfAnotherSizeFail)
{
    const QImage picture = screenWithLabel(QStringLiteral("Eingabe"));
    const auto outcome = PictureComparison::compare(picture, picture.copy(0, 0, 500, 799));
    EXPECT_FALSE(outcome.matches);
    EXPECT_FALSE(outcome.sameSize);
    EXPECT_TRUE(PictureComparison::differenceImage(picture, picture.copy(0, 0, 500, 799)).isNull());
}

TEST(PictureComparison, DifferenceImageMarksExactlyTheDifferingPixels)
{
    const QImage reference = screenWithLabel(QString());
    QImage shot = reference.copy();
    shot.setPixel(100, 200, qRgb(0, 0, 0));
    const QImage marked = PictureComparison::differenceImage(shot, reference);
    ASSERT_EQ(marked.size(), reference.size());
    int red = 0;
    for (int y = 0; y < marked.height(); ++y)
        for (int x = 0; x < marked.width(); ++x)
            red += marked.pixel(x, y) == qRgb(255, 0, 0) ? 1 : 0;
    EXPECT_EQ(red, 1);
    EXPECT_EQ(marked.pixel(100, 200), qRgb(255, 0, 0));
}

} // namespace

/*
 * Compares a screenshot with its reference pixel by pixel and judges the differences by how they
 * crowd and by their share. forEachPixel reports for each pixel whether any channel moved beyond
 * the channel tolerance. compare builds a summed-area table from these verdicts and slides a
 * window over it to find the densest cluster. differenceImage paints the same verdicts onto a
 * faded copy. Both stop early when the sizes differ.
 */
#include "picture_comparison.h"

#include <QColor>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace PictureComparison {
namespace {

bool pixelDiffers(QRgb a, QRgb b, int tolerance)
{
    // A channel must differ strictly by more than the tolerance: with 25, a change of 25 passes
    // and 26 differs.
    return std::abs(qRed(a) - qRed(b)) > tolerance || std::abs(qGreen(a) - qGreen(b)) > tolerance
           || std::abs(qBlue(a) - qBlue(b)) > tolerance || std::abs(qAlpha(a) - qAlpha(b)) > tolerance;
}

// Calls visit(x, y, differs) for every pixel of two pictures of one size.
template <typename Visit>
void forEachPixel(const QImage& shot, const QImage& reference, int tolerance, Visit visit)
{
    // Both pictures become ARGB32 so that each scan line can be read as QRgb values; the loops
    // take their bounds from the shot alone, so callers check the sizes first.
    const QImage a = shot.convertToFormat(QImage::Format_ARGB32);
    const QImage b = reference.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < a.height(); ++y) {
        const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x)
            visit(x, y, pixelDiffers(left[x], right[x], tolerance));
    }
}

} // namespace

QString Outcome::describe() const
{
    if (!sameSize)
        return QStringLiteral("the pictures differ in size");
    QString text = QStringLiteral("%1 of %2 pixels differ").arg(differing).arg(total);
    if (differing > 0)
        text += QStringLiteral(", at most %1 in one window (at %2,%3)")
                    .arg(worstWindowCount)
                    .arg(worstWindow.x())
                    .arg(worstWindow.y());
    return text;
}

Outcome compare(const QImage& shot, const QImage& reference, const Tolerance& tolerance)
{
    Outcome outcome;
    // Counted in 64 bits before the size check, so a failed outcome still reports the shot's pixel
    // count.
    outcome.total = qint64(shot.width()) * shot.height();
    outcome.sameSize = !shot.isNull() && shot.size() == reference.size();
    if (!outcome.sameSize)
        return outcome;

    // Summed-area table of the differing pixels: any window's count is four lookups.
    const int width = shot.width();
    const int height = shot.height();
    // One extra row and column of zeros let at(0, y) and at(x, 0) stand for empty sums without
    // bounds checks.
    std::vector<int> sums(size_t(width + 1) * size_t(height + 1), 0);
    const auto at = [&sums, width](int x, int y) -> int& { return sums[size_t(y) * size_t(width + 1) + size_t(x)]; };
    int currentRow = -1;
    int runningRow = 0;
    forEachPixel(shot, reference, tolerance.channelTolerance, [&](int x, int y, bool differs) {
        if (y != currentRow) {
            currentRow = y;
            runningRow = 0;
        }
        runningRow += differs ? 1 : 0;
        outcome.differing += differs ? 1 : 0;
        // A cell holds the cell above it plus this row's differing pixels up to x: with a row
        // 1,0,1 over zeros, the cells become 1,1,2.
        at(x + 1, y + 1) = at(x + 1, y) + runningRow;
    });

    // Clamping keeps one window that covers all of a picture smaller than the window.
    const int windowWidth = std::min(tolerance.window, width);
    const int windowHeight = std::min(tolerance.window, height);
    if (outcome.differing > 0) {
        for (int y = 0; y + windowHeight <= height; ++y)
            for (int x = 0; x + windowWidth <= width; ++x) {
                const int count = at(x + windowWidth, y + windowHeight) - at(x, y + windowHeight)
                                  - at(x + windowWidth, y) + at(x, y);
                // The strict comparison keeps the first densest window in row-major order.
                if (count > outcome.worstWindowCount) {
                    outcome.worstWindowCount = count;
                    outcome.worstWindow = QRect(x, y, windowWidth, windowHeight);
                }
            }
    }
    outcome.matches = outcome.worstWindowCount <= tolerance.maxPerWindow
                      && double(outcome.differing) <= tolerance.maxShare * double(outcome.total);
    return outcome;
}

QImage differenceImage(const QImage& shot, const QImage& reference, const Tolerance& tolerance)
{
    if (shot.isNull() || shot.size() != reference.size())
        return {};
    QImage picture(shot.size(), QImage::Format_ARGB32);
    const QImage faded = shot.convertToFormat(QImage::Format_ARGB32);
    forEachPixel(shot, reference, tolerance.channelTolerance, [&](int x, int y, bool differs) {
        const QRgb p = faded.pixel(x, y);
        // Grey 0 to 255 maps to 191 to 254, so unchanged pixels stay pale and the red stands out.
        picture.setPixel(x, y, differs ? qRgb(255, 0, 0) : qRgb(191 + qGray(p) / 4, 191 + qGray(p) / 4, 191 + qGray(p) / 4));
    });
    return picture;
}

} // namespace PictureComparison

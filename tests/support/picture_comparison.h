#pragma once

#include <QImage>
#include <QRect>
#include <QString>

// Compares a screenshot with its reference so that a changed word fails while what differs
// from one machine's renderer to the next passes.
//
// A pixel differs when one of its channels differs by more than channelTolerance (small
// shading differences of anti-aliased edges stay below it). Differing pixels may neither
// crowd together — at most maxPerWindow of them in any window × window square, wherever it
// lies — nor add up to more than maxShare of the picture. A changed, added or missing glyph
// changes a tight cluster of pixels and fails the window rule even when the rest of the
// picture is equal; scattered single pixels pass.
namespace PictureComparison {

struct Tolerance {
    int channelTolerance = 25;
    int window = 16;
    int maxPerWindow = 4;
    double maxShare = 0.001;
};

struct Outcome {
    bool matches = false;
    bool sameSize = false;
    qint64 differing = 0;      // pixels differing beyond the channel tolerance
    qint64 total = 0;          // pixels of the screenshot
    int worstWindowCount = 0;  // the most differing pixels in one window
    QRect worstWindow;         // where that window lies (empty when nothing differs)

    // One line for a test's failure message or log.
    QString describe() const;
};

Outcome compare(const QImage& shot, const QImage& reference, const Tolerance& tolerance = {});

// The shot, faded, with every differing pixel in red: what a developer looks at when a
// comparison fails. A null image when the sizes differ.
QImage differenceImage(const QImage& shot, const QImage& reference, const Tolerance& tolerance = {});

} // namespace PictureComparison

#pragma once

class QPalette;

// Whether a palette is a dark one: its window colour is darker than its text. Stands in for
// the platform's colour-scheme query, which this Qt version does not have.
bool isDarkPalette(const QPalette& palette);

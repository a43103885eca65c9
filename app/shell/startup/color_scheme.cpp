/*
 * Compares lightness values: equal window and text lightness counts as light.
 */
#include "shell/startup/color_scheme.h"

#include <QPalette>

bool isDarkPalette(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

#pragma once

#include <QString>

// Facts about this build that the interface shows.
namespace BuildInfo {

inline constexpr const char* kApplicationVersion = "01.00Z0000";

// The compiler's date text ("Jun  5 2025", as __DATE__ gives it) written "yyyy-MM-dd";
// empty when the text is not such a date.
QString compileDate(const char* compilerDate);

// The version-control revision of the sources the build was made from, e.g. "~a1b2c3d4".
QString revision();

} // namespace BuildInfo

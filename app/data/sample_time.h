#pragma once

// Time stamps of recording rows, "%F %T" in UTC with milliseconds (2024-03-05 14:07:09.250).
// Loading a long recording parses one per row, so the form the program writes is read
// directly; every other text goes through Time::parse, with the same result.

#include "shell/values/time.h"

#include <string>

namespace SampleTime {

// The same value as Time::parse(text, "%F %T"), the epoch when the text does not parse.
Time::Point parse(const std::string& text);

} // namespace SampleTime

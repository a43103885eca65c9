// Fuzz target: time texts from files (every date of a history file, every sample time of a
// recording), read by Time::parse with the formats the program uses, and by the recording's
// fast reader of sample times, which must give exactly what Time::parse gives. A text that
// parses names a time point whose text form, written by the program, parses back to it.
//
// Input: one byte choosing the format, then the text.

#include "fuzz_support.h"

#include "data/sample_time.h"
#include "shell/values/time.h"

#include <QString>

#include <algorithm>
#include <array>
#include <string>

namespace {

struct Format {
    const char* text;
    // An offset can move a time past the four-digit years of the text form.
    bool roundTrip;
};

constexpr std::array<Format, 8> kFormats{{
    {"%F %T", true},
    {"%d.%m.%Y %H:%M", true},
    {"%FT%TZ", true},
    {"%F %T %z", false},
    {"%F %T %Z", true},
    {"%d.%m.%Y", true},
    {"%F %H:%M", true},
    {"100%% %d.%m.%Y", true},
}};

bool isAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Fuzz::Input input(data, size);
    const Format& format = kFormats[input.byte() % kFormats.size()];
    const Fuzz::Bytes bytes = input.rest();
    const std::string text(bytes.begin(), bytes.end());

    const Time::Point point = Time::parse(text, format.text);
    if (format.text == kFormats[0].text) {
        FUZZ_CHECK(SampleTime::parse(text) == point);
        if (isAscii(text))
            FUZZ_CHECK(Time::fromString(QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()))) == point);
    }
    if (point != Time::Point{} && format.roundTrip) {
        const std::string written = Time::format(point, format.text);
        FUZZ_CHECK(Time::parse(written, format.text) == point);
    }
    return 0;
}

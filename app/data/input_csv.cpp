/*
 * Streams a CSV file through the libcsv parser in chunks, keeping only finished rows in a queue.
 * The parser's callbacks build each row field by field; the first row becomes the header, and
 * later rows join the queue only when their field count matches it. open guesses the delimiter and
 * parses until the header is known; nextRow parses further only when the queue is empty and moves
 * its front row into current, which the getters read.
 */
#include "data/input_csv.h"

#include <QDebug>

#include <csv.h>

#include <charconv>
#include <deque>
#include <fstream>

namespace {

constexpr size_t kChunkSize = 64 * 1024;

// Fields are taken as they are: no character counts as trimmable space.
int noSpace(unsigned char) { return 0; }

// ";" or ",", whichever occurs more often outside quotes in the first line; ";" on a tie.
char guessDelimiter(const std::string& firstLine)
{
    size_t semicolons = 0;
    size_t commas = 0;
    bool quoted = false;
    for (const char c : firstLine) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == ';')
            ++semicolons;
        else if (!quoted && c == ',')
            ++commas;
    }
    // Example: "a;b,c,d" has one semicolon and two commas, so ',' is chosen.
    return commas > semicolons ? ',' : ';';
}

} // namespace

struct InputCSV::Private {
    std::ifstream file;
    // Zero-initialised; csv_free runs only once csv_init has succeeded, which parserReady records.
    csv_parser parser{};
    bool parserReady = false;
    bool finished = false;
    char delimiter = ';';

    bool headerDone = false;
    std::vector<std::string> header;
    std::vector<std::string> building;
    std::deque<std::vector<std::string>> ready;
    std::vector<std::string> current;

    ~Private()
    {
        if (parserReady)
            csv_free(&parser);
    }

    static void onField(void* text, size_t length, void* self)
    {
        static_cast<Private*>(self)->building.emplace_back(static_cast<const char*>(text), length);
    }

    // Example: with a three-column header, a row of two or four fields is dropped here and never
    // reaches ready.
    static void onRowEnd(int, void* self)
    {
        auto* p = static_cast<Private*>(self);
        if (!p->headerDone) {
            p->header = std::move(p->building);
            p->headerDone = true;
        } else if (p->building.size() == p->header.size()) {
            p->ready.push_back(std::move(p->building));
        }
        p->building.clear();
    }

    // Parses until a data row is ready or the file ends.
    void fill(size_t wantedRows)
    {
        // Parsing stops after the first chunk that completes the wanted rows, so one call may
        // leave several rows queued.
        std::string chunk(kChunkSize, '\0');
        while (ready.size() < wantedRows && !finished) {
            file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            const auto got = static_cast<size_t>(file.gcount());
            // csv_parse returns the bytes it consumed; fewer than given means a parse error, which
            // ends the file for this reader, keeping the rows queued so far.
            if (got > 0 && csv_parse(&parser, chunk.data(), got, &onField, &onRowEnd, this) != got) {
                qDebug() << "InputCSV: parse error:" << csv_strerror(csv_error(&parser));
                finished = true;
                break;
            }
            // A short read means the stream has ended or failed; csv_fini then delivers a last row
            // that had no line ending.
            if (got < chunk.size()) {
                csv_fini(&parser, &onField, &onRowEnd, this);
                finished = true;
            }
        }
    }
};

InputCSV::InputCSV() = default;
InputCSV::~InputCSV() = default;

bool InputCSV::open(const std::string& path)
{
    // Reset first, so after a failed open the reader has no file and nextRow returns false.
    d.reset();
    m_columnNames.clear();

    auto p = std::make_shared<Private>();
    p->file.open(path, std::ios::in | std::ios::binary);
    if (!p->file.is_open())
        return false;

    // The delimiter is guessed from the header line, read at most one chunk far.
    std::string start(kChunkSize, '\0');
    p->file.read(start.data(), static_cast<std::streamsize>(start.size()));
    start.resize(static_cast<size_t>(p->file.gcount()));
    p->delimiter = guessDelimiter(start.substr(0, start.find('\n')));
    // A short read sets the eof and fail bits, under which seekg would do nothing; clearing them
    // lets the parser start again at byte 0.
    p->file.clear();
    p->file.seekg(0);

    if (csv_init(&p->parser, 0) != 0)
        return false;
    p->parserReady = true;
    csv_set_delim(&p->parser, static_cast<unsigned char>(p->delimiter));
    csv_set_quote(&p->parser, CSV_QUOTE);
    csv_set_space_func(&p->parser, &noSpace);

    // Read until the header is known (or the file ends without one).
    while (!p->headerDone && !p->finished)
        p->fill(1);
    m_columnNames = p->header;
    d = std::move(p);
    return true;
}

bool InputCSV::nextRow()
{
    if (!d)
        return false;
    // current is emptied first, so after a false return columnCount is 0 and the getters give no
    // value.
    d->current.clear();
    if (d->ready.empty())
        d->fill(1);
    if (d->ready.empty())
        return false;
    d->current = std::move(d->ready.front());
    d->ready.pop_front();
    return true;
}

int InputCSV::columnCount() const
{
    return d ? static_cast<int>(d->current.size()) : 0;
}

std::optional<std::string> InputCSV::getString(int index) const
{
    if (index < 0 || index >= columnCount())
        return std::nullopt;
    return d->current[static_cast<size_t>(index)];
}

std::optional<double> InputCSV::getDouble(int index) const
{
    if (index < 0 || index >= columnCount())
        return std::nullopt;
    return parseNumber(d->current[static_cast<size_t>(index)]);
}

char InputCSV::delimiter() const
{
    return d ? d->delimiter : ';';
}

// Example traces: "+1.5e3" passes and is parsed from "1.5e3"; ".5" passes with one digit; "e5"
// fails with no mantissa digit and "1e" with no exponent digit.
std::optional<double> InputCSV::parseNumber(const std::string& text)
{
    // Sign, digits with at most one ".", optional exponent; at least one digit before the
    // exponent. Words such as "nan" or "inf", blanks and "," decimals are not numbers.
    size_t i = 0;
    const size_t n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-'))
        ++i;
    const size_t mantissaStart = i;
    size_t digits = 0;
    bool dot = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && !dot)
            dot = true;
        else
            break;
    }
    if (digits == 0)
        return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            ++i;
        size_t exponentDigits = 0;
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i)
            ++exponentDigits;
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;

    // from_chars takes no "+"; the "-" it takes itself.
    const char* begin = text.data() + (text[0] == '+' ? mantissaStart : 0);
    double value = 0.0;
    // An out-of-range text such as "1e999" comes back from from_chars as an error and gives no
    // value.
    const auto [end, error] = std::from_chars(begin, text.data() + n, value);
    if (error != std::errc() || end != text.data() + n)
        return std::nullopt;
    return value;
}

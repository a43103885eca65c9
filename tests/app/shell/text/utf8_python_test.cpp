// The UTF-8 checker and decoder against Python's decoder (bytes.decode('utf-8')) on random byte
// strings that lean toward multi-byte sequences, their boundaries and their faults.

#include "shell/text/utf8.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A fixed seed, so every run builds the same corpus; a mismatch report prints it so the failing
// string can be rebuilt.
constexpr uint64_t kSeed = 0x5EED0F0D;
// The longest string is 8 pieces of at most 6 bytes, so 48 bytes, which fits the two-byte length
// prefix written for each string.
constexpr int kStrings = 100000;

// Makes one byte string per call to next(). The strings come from a single Mersenne twister, so
// the order of the calls decides which strings appear.
class CorpusGenerator {
public:
    explicit CorpusGenerator(uint64_t seed) : m_random(seed) {}

    std::string next()
    {
        std::string bytes;
        // Zero pieces gives an empty string, which the reference must also accept.
        const int pieces = pick(0, 8);
        for (int i = 0; i < pieces; ++i) {
            // Kinds 0-19 give ASCII (20%), 20-54 a whole multi-byte sequence (35%), 55-64 a
            // truncated one (10%) and 65-99 a suspicious lead with followers (35%).
            const int kind = pick(0, 99);
            if (kind < 20)
                appendAscii(bytes);
            else if (kind < 55)
                appendWellFormed(bytes, false);
            else if (kind < 65)
                appendWellFormed(bytes, true);
            else
                appendSuspicious(bytes);
        }
        return bytes;
    }

private:
    // Both bounds are inclusive; a new distribution is built on each call, but every draw advances
    // the same m_random.
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    template <size_t N>
    uint8_t oneOf(const uint8_t (&choices)[N])
    {
        // Draws a uniform index in 0..N-1 into the array.
        return choices[static_cast<size_t>(pick(0, static_cast<int>(N) - 1))];
    }

    void appendAscii(std::string& bytes)
    {
        const int count = pick(1, 6); // runs around the four-byte groups of the decoder
        // The range includes 0x00. Bytes are appended with explicit sizes, so embedded NULs stay
        // in the string.
        for (int i = 0; i < count; ++i)
            bytes += static_cast<char>(pick(0, 0x7F));
    }

    // A code point of 2, 3 or 4 bytes, often at the edge of its range; cut short on request.
    void appendWellFormed(std::string& bytes, bool cut)
    {
        // Values on each side of the 2/3/4-byte length changes (0x7FF/0x800, 0xFFFF/0x10000), the
        // lead-byte row changes (0xFFF/0x1000, 0xCFFF/0xD000, 0x3FFFF/0x40000, 0xFFFFF/0x100000),
        // the surrogate gap (0xD7FF, 0xE000) and the maximum, 0x10FFFF.
        static const uint32_t edges[] = {0x80,   0x7FF,  0x800,  0xFFF,   0x1000,   0xCFFF,   0xD000,  0xD7FF,
                                         0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x3FFFF,  0x40000,  0xFFFFF, 0x100000,
                                         0x10FFFF};
        uint32_t c = 0;
        // One draw in three takes an edge value; the rest are uniform over the non-ASCII range.
        if (pick(0, 2) == 0) {
            c = edges[pick(0, static_cast<int>(std::size(edges)) - 1)];
        } else {
            // Redraws any surrogate, so every uncut sequence is well formed. None of the edge
            // values is a surrogate.
            do
                c = static_cast<uint32_t>(pick(0x80, 0x10FFFF));
            while (c >= 0xD800 && c <= 0xDFFF);
        }
        std::string sequence;
        // For example, 0x7FF gives C0|0x1F = DF and 80|0x3F = BF, so DF BF. 0x10FFFF gives F0|4 =
        // F4, then 8F BF BF.
        if (c < 0x800) {
            sequence = {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
        } else if (c < 0x10000) {
            sequence = {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                        static_cast<char>(0x80 | (c & 0x3F))};
        } else {
            sequence = {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                        static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
        }
        // Keeps 1 to size-1 bytes, so the lead always stays and at least one continuation is lost;
        // a 4-byte sequence keeps 1, 2 or 3.
        if (cut)
            sequence.resize(static_cast<size_t>(pick(1, static_cast<int>(sequence.size()) - 1)));
        bytes += sequence;
    }

    // A lead byte at or beyond a boundary of the table, followed by bytes around the
    // continuation range.
    void appendSuspicious(std::string& bytes)
    {
        // Lone continuations (80, BF), leads that never start a sequence (C0, C1, F5-FF), and
        // leads whose second-byte range is narrowed (E0, ED, F0, F4) next to their unrestricted
        // neighbours.
        static const uint8_t leads[] = {0x80, 0xBF, 0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xEC, 0xED, 0xEE,
                                        0xEF, 0xF0, 0xF1, 0xF3, 0xF4, 0xF5, 0xF7, 0xF8, 0xFE, 0xFF};
        static const uint8_t followers[] = {0x00, 0x41, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xC2, 0xE0,
                                            0xF0, 0xFF};
        bytes += static_cast<char>(oneOf(leads));
        // Zero to three followers. One in four comes from the list, which also holds bytes outside
        // 80-BF; the rest are any continuation byte.
        const int count = pick(0, 3);
        for (int i = 0; i < count; ++i)
            bytes += static_cast<char>(pick(0, 3) == 0 ? oneOf(followers) : pick(0x80, 0xBF));
    }

    // The only state; each next() call advances it.
    std::mt19937_64 m_random;
};

// Our answer in the reference's line format.
std::string describe(const std::string& bytes)
{
    // The line is "ok" or "error <decimal offset>", followed by each decoded code point in
    // lowercase hex after a space. For example, "a\xFF" gives "error 1 61 fffd".
    std::ostringstream line;
    size_t offset = 0;
    if (isValidUtf8(bytes.data(), bytes.data() + bytes.size(), &offset))
        line << "ok";
    else
        line << "error " << offset;
    // std::hex is set only after the offset has been written, so the offset stays decimal and only
    // the code points are hex.
    for (const char32_t c : toUtf32(bytes))
        line << ' ' << std::hex << static_cast<uint32_t>(c);
    return line.str();
}

// Each byte in unpadded lowercase hex followed by a space; for example, 0A E2 gives "a e2 ".
std::string hexBytes(const std::string& bytes)
{
    std::ostringstream text;
    for (const char b : bytes)
        text << std::hex << static_cast<int>(static_cast<uint8_t>(b)) << ' ';
    return text.str();
}

} // namespace

TEST(Utf8AgainstPython, ValidityErrorOffsetAndReplacement)
{
    // Same seed as in describe's failure message, so a reported index can be regenerated.
    CorpusGenerator generator(kSeed);
    std::vector<std::string> corpus;
    QByteArray file;
    size_t multiByte = 0;
    size_t invalid = 0;
    for (int i = 0; i < kStrings; ++i) {
        corpus.push_back(generator.next());
        const std::string& bytes = corpus.back();
        // Length prefix, low byte first: a 37-byte string is preceded by 25 00.
        file.append(static_cast<char>(bytes.size() & 0xFF));
        file.append(static_cast<char>(bytes.size() >> 8));
        file.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
        // Counts non-ASCII bytes over the whole corpus for the coverage check below.
        for (const char b : bytes)
            multiByte += static_cast<uint8_t>(b) >= 0x80 ? 1 : 0;
        // Uses the checker without an offset out-parameter, so only the validity verdict is
        // counted here.
        invalid += isValidUtf8(bytes.data(), bytes.data() + bytes.size()) ? 0 : 1;
    }
    // The corpus must exercise both outcomes, or the comparison proves little.
    ASSERT_GT(invalid, static_cast<size_t>(kStrings / 4));
    // Together with the check above, invalid strings must be between a quarter and three quarters
    // of the corpus.
    ASSERT_LT(invalid, static_cast<size_t>(kStrings * 3 / 4));
    ASSERT_GT(multiByte, static_cast<size_t>(kStrings));

    // The directory and both files are removed when dir goes out of scope at the end of the test.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString corpusPath = dir.filePath("corpus.bin");
    const QString outputPath = dir.filePath("reference.txt");
    {
        QFile out(corpusPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        ASSERT_EQ(out.write(file), file.size());
    }

    QProcess python;
    // The interpreter and script paths are compile-time macros; the script reads the corpus path
    // and writes one line per string to the output path.
    python.start(QStringLiteral(KIVO_PYTHON),
                 {QStringLiteral(KIVO_UTF8_REFERENCE_SCRIPT), corpusPath, outputPath});
    // The timeout is 120000 ms, two minutes.
    ASSERT_TRUE(python.waitForFinished(120000)) << "python did not finish";
    ASSERT_EQ(python.exitStatus(), QProcess::NormalExit);
    // On a nonzero exit, the script's standard error is shown with the failure.
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();

    QFile reference(outputPath);
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly));
    // A trailing newline leaves an empty last element after the split, hence >= rather than ==.
    const QList<QByteArray> lines = reference.readAll().split('\n');
    ASSERT_GE(lines.size(), kStrings);

    int mismatches = 0;
    // Stops reporting after ten mismatches, so a systematic difference does not flood the log.
    for (int i = 0; i < kStrings && mismatches < 10; ++i) {
        const std::string expected = lines[i].toStdString();
        const std::string actual = describe(corpus[static_cast<size_t>(i)]);
        if (actual != expected) {
            ++mismatches;
            ADD_FAILURE() << "string " << i << " (seed " << kSeed << "): bytes " << hexBytes(corpus[static_cast<size_t>(i)])
                          << "\n  python: " << expected << "\n  ours:   " << actual;
        }
    }
}

// The TOTP helper of the tests against the published vectors of RFC 6238 (appendix B, the
// HMAC-SHA1 column: the 20-byte seed "12345678901234567890", 30-second steps, 8 digits).

#include "support/totp.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::vector<uint8_t> rfcSeed()
{
    const std::string seed = "12345678901234567890";
    return std::vector<uint8_t>(seed.begin(), seed.end());
}

} // namespace

TEST(Totp, MatchesThePublishedSha1Vectors)
{
    struct Row {
        uint64_t time;
        uint32_t code;
    };
    for (const Row row : {Row{59, 94287082}, Row{1111111109, 7081804}, Row{1111111111, 14050471},
                          Row{1234567890, 89005924}, Row{2000000000, 69279037}, Row{20000000000ull, 65353130}}) {
        SCOPED_TRACE(row.time);
        EXPECT_EQ(TestSupport::totpCode(rfcSeed(), row.time, 30, 8), row.code);
    }
}

TEST(Totp, DeviceSettingsAreSixDigitsOverTenSecondSteps)
{
    const auto seed = rfcSeed();
    // Six digits are the last six of the same truncated value.
    EXPECT_EQ(TestSupport::totpCode(seed, 59, 30, 6), 287082u);
    // Every time of one 10-second step gives the same code; the next step another.
    const uint32_t code = TestSupport::totpCode(seed, 1700000000);
    EXPECT_LT(code, 1000000u);
    EXPECT_EQ(TestSupport::totpCode(seed, 1700000009), code);
    EXPECT_NE(TestSupport::totpCode(seed, 1700000010), code);
    EXPECT_EQ(TestSupport::totpCode(seed, 1700000000, 10, 6), code);
}

// The soft token's slots and its TOTP parameters. The published RFC 6238 and RFC 4226 codes
// run from vectors/totp_rfc6238.vec.

#include "security/soft_token_backend.h"
#include "security/token.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The RFC 4226 and RFC 6238 test secret, held as its twenty ASCII digit characters, so the codes
// below can be checked against the published values.
const std::vector<uint8_t> kRfcSecret{'1', '2', '3', '4', '5', '6', '7', '8', '9', '0',
                                      '1', '2', '3', '4', '5', '6', '7', '8', '9', '0'};
const std::vector<uint8_t> kSecretA{0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A, 0x0A};
const std::vector<uint8_t> kSecretB{0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B, 0x0B};
// Any fixed time does here: the slot tests only compare the token with the static calculation at
// the same instant.
constexpr uint64_t kTime = 1700000000;

} // namespace

TEST(SoftTokenBackend, SlotsFollowTheOrderOfStoring)
{
    Vexa::SoftTokenBackend token;
    EXPECT_EQ(token.slotCount(), 0);
    ASSERT_TRUE(token.storeSecret("A", kSecretA));
    ASSERT_TRUE(token.storeSecret("B", kSecretB));

    EXPECT_EQ(token.slotCount(), 2);
    EXPECT_EQ(token.slotName(0), "A");
    EXPECT_EQ(token.slotName(1), "B");
    // An index past the last slot or below zero yields an empty name rather than throwing.
    EXPECT_EQ(token.slotName(2), "");
    EXPECT_EQ(token.slotName(-1), "");

    token.selectSlot(1);
    // A slot's code must match calculateTotpCode on that slot's own secret with its default
    // parameters, which shows that selection picks the secret.
    EXPECT_EQ(token.getTotpCode(kTime), Vexa::Token::calculateTotpCode(kTime, kSecretB));
    token.selectSlot(0);
    EXPECT_EQ(token.getTotpCode(kTime), Vexa::Token::calculateTotpCode(kTime, kSecretA));
}

TEST(SoftTokenBackend, ASecretThatCannotBeCopiedLeavesTheSlotsAsTheyWere)
{
    Vexa::SoftTokenBackend token;
    ASSERT_TRUE(token.storeSecret("A", kSecretA));
    // Longer than any vector may be: the copy throws before it touches a byte.
    const size_t tooLong = static_cast<size_t>(std::numeric_limits<std::ptrdiff_t>::max()) + 1;
    // The span claims more bytes than any vector can hold, so the store is expected to throw
    // std::length_error; the lines after it check that no slot was added and that B still lands at
    // index 1.
    EXPECT_THROW(token.storeSecret("huge", Vexa::ByteSpan(kSecretB.data(), tooLong)), std::length_error);
    ASSERT_TRUE(token.storeSecret("B", kSecretB));
    EXPECT_EQ(token.slotCount(), 2);
    EXPECT_EQ(token.slotName(1), "B");
    token.selectSlot(1);
    EXPECT_EQ(token.getTotpCode(kTime), Vexa::Token::calculateTotpCode(kTime, kSecretB));
}

TEST(SoftTokenBackend, WithoutASelectedSlotTheCodeIsZero)
{
    Vexa::SoftTokenBackend token;
    EXPECT_EQ(token.getTotpCode(kTime), 0u) << "no slot at all";

    token.storeSecret("A", kSecretA);
    EXPECT_EQ(token.getTotpCode(kTime), 0u) << "storing selects nothing";

    token.selectSlot(0);
    ASSERT_NE(token.getTotpCode(kTime), 0u);
    token.selectSlot(2);
    // Selecting an index outside the slots drops the earlier selection instead of keeping slot 0.
    EXPECT_EQ(token.getTotpCode(kTime), 0u) << "an invalid slot clears the selection";
}

TEST(SoftTokenBackend, ASecretGivenAtConstructionIsSlotZeroAndStaysSelected)
{
    Vexa::SoftTokenBackend token(kSecretA);
    EXPECT_EQ(token.slotCount(), 1);
    // The constructor's secret becomes an unnamed slot 0 and is already selected, with no
    // selectSlot call.
    EXPECT_EQ(token.slotName(0), "");

    token.storeSecret("B", kSecretB);
    EXPECT_EQ(token.getTotpCode(kTime), Vexa::Token::calculateTotpCode(kTime, kSecretA));
}

TEST(SoftTokenBackend, DeviceSettingsArePeriodTenAndSixDigits)
{
    Vexa::SoftTokenBackend token(kRfcSecret);
    // Time 59 with period 10 is counter 5 (RFC 4226 appendix D: 254676).
    EXPECT_EQ(token.getTotpCode(59), 254676u);
    // The one-argument call must equal an explicit period of 10 and six digits.
    EXPECT_EQ(token.getTotpCode(59), token.getTotpCode(59, 10, 6));
    // The code changes with each 10-second step, not within one.
    EXPECT_EQ(token.getTotpCode(50), token.getTotpCode(59));
    EXPECT_NE(token.getTotpCode(60), token.getTotpCode(59));
}

TEST(SoftTokenBackend, NineDigitsOrMoreReturnTheWholeTruncatedValue)
{
    Vexa::SoftTokenBackend token(kRfcSecret);
    // With period 30, time 59 is counter 1; nine digits leaves the truncated value unreduced, so
    // ten digits must return the same number.
    const uint32_t whole = token.getTotpCode(59, 30, 9);
    EXPECT_LT(whole, 0x80000000u) << "dynamic truncation keeps 31 bits";
    EXPECT_EQ(whole % 100000000u, 94287082u) << "RFC 6238, time 59, 8 digits";
    EXPECT_EQ(token.getTotpCode(59, 30, 10), whole);
}

TEST(SoftTokenBackend, PeriodZeroIsRefusedInsteadOfDividingByZero)
{
    LogCapture log;
    Vexa::SoftTokenBackend token(kRfcSecret);
    // A zero period yields code 0 and a logged message rather than a division.
    EXPECT_EQ(token.getTotpCode(59, 0, 6), 0u);
    EXPECT_TRUE(log.contains("SoftTokenBackend::getTotpCode(): the period must not be 0."));
}

TEST(SoftTokenBackend, HasNoPinAndNoCertificate)
{
    Vexa::SoftTokenBackend token(kSecretA);
    EXPECT_TRUE(token.init());
    EXPECT_FALSE(token.needsLogin(Vexa::TokenUseCase::Totp));
    EXPECT_FALSE(token.needsLogin(Vexa::TokenUseCase::Sign));
    EXPECT_TRUE(token.login("any"));
    EXPECT_EQ(token.loginTries(), 0);
    EXPECT_EQ(token.getCertificate(), "");
    std::vector<uint8_t> r{1}, s{2};
    // Signing fails on this token, and the output vectors must keep their earlier contents.
    EXPECT_FALSE(token.sign(kSecretB, r, s));
    EXPECT_EQ(r, std::vector<uint8_t>{1});
}

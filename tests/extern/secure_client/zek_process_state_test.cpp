// Process-wide state of the zek_* functions that is made once per process: the token
// backend registered on the first token use, and the fixed signing key read from its
// setting on first use. Kept in an executable of its own for that reason.

#include "extern/secure_client/zek_secure_client.h"
#include "security/fixed_signing_key.h"
#include "security/token.h"
#include "security/token_yubikey.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

TEST(ZekProcessState, TheFirstTokenUseRegistersOneYubiKeyBackend)
{
    ASSERT_TRUE(Vexa::Token::sBackends.empty()) << "nothing is registered while the library loads";

    const std::array<uint8_t, 4> data{1, 2, 3, 4};
    std::array<uint8_t, 32> digest{};
    zek_calculateCRC(data.data(), static_cast<int>(data.size()));
    zek_hashPassword("pw", 2, digest.data());
    zek_calculateTokenResponse(59, data.data(), data.size());
    EXPECT_TRUE(Vexa::Token::sBackends.empty()) << "functions without the process token register nothing";

    EXPECT_EQ(zek_getTokenResponse(nullptr, 59), 0u) << "no backend chosen before zek_findToken";
    ASSERT_EQ(Vexa::Token::sBackends.size(), 1u);
    EXPECT_NE(std::dynamic_pointer_cast<Vexa::TokenYubiKey>(Vexa::Token::sBackends.front()), nullptr);

    zek_getTokenResponse(nullptr, 60);
    EXPECT_EQ(Vexa::Token::sBackends.size(), 1u) << "registered once per process";
    Vexa::Token::clearBackendList();
}

TEST(ZekProcessState, AFixedKeySettingThatCannotBeUsedGivesZeroHalves)
{
    ASSERT_EQ(setenv(Vexa::FixedSigningKey::SettingName, "/nonexistent/fixed-signing.key", 1), 0);
    const std::array<uint8_t, 3> message{1, 2, 3};
    std::array<uint8_t, 32> r{}, s{};
    r.fill(0xEE);
    s.fill(0xEE);
    LogCapture log;
    zek_signMessage(message.data(), message.size(), r.data(), s.data());
    EXPECT_EQ(r, (std::array<uint8_t, 32>{}));
    EXPECT_EQ(s, (std::array<uint8_t, 32>{}));
    EXPECT_TRUE(log.containsText("zek_signMessage(): failed: ")) << log.text().toStdString();
    unsetenv(Vexa::FixedSigningKey::SettingName);
}

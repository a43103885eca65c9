/*
 * Holds the zek session and token as function-local statics, each built on first call and kept
 * until the process ends.
 */
#include "security/zek_process_state.h"

#include "security/token_yubikey.h"

namespace Vexa::ZekProcessState {
namespace {

struct TokenState {
    TokenState() { Token::sBackends.push_back(std::make_shared<TokenYubiKey>()); }
    Token token;
};

} // namespace

Session& session()
{
    static Session instance;
    return instance;
}

Token& token()
{
    static TokenState state;
    return state.token;
}

} // namespace Vexa::ZekProcessState

/*
 * Each question goes to the callback registered for it, or gets a fixed no-answer value when that
 * slot is empty. The pairing calls hand the device id on by move. Only requestAccount keeps state:
 * the last account answer, which lastAccountId reports.
 */
#include "authenticator.h"

namespace Vexa {

std::optional<Authenticator::AccountId> Authenticator::requestAccount()
{
    if (!m_account)
        return std::nullopt;
    // This is assigned before returning. So a callback that answers nothing also clears the
    // remembered id, and lastAccountId then gives nullopt.
    m_lastAccountId = m_account();
    return m_lastAccountId;
}

std::optional<std::string> Authenticator::requestPassword() const
{
    return m_password ? m_password() : std::nullopt;
}

std::optional<Authenticator::CertificateChain> Authenticator::requestCertificate() const
{
    return m_certificate ? m_certificate() : std::nullopt;
}

std::optional<Authenticator::Signature> Authenticator::requestCertificateResponse(
    const std::array<uint8_t, 32>& challenge) const
{
    return m_certificateResponse ? m_certificateResponse(challenge) : std::nullopt;
}

std::optional<uint32_t> Authenticator::requestTotpCode(uint64_t challenge) const
{
    return m_totp ? m_totp(challenge) : std::nullopt;
}

Authenticator::Response<uint64_t> Authenticator::requestPairingCode(std::string deviceId) const
{
    // With no callback the result has no value and status Pending, not Canceled. A caller that
    // waits on Pending keeps waiting until a callback is registered.
    if (!m_pairingCode)
        return Response<uint64_t>{std::nullopt, Response<uint64_t>::Pending};
    return m_pairingCode(std::move(deviceId));
}

Result Authenticator::storePairingCode(std::string deviceId, uint64_t code)
{
    if (!m_storePairingCode)
        return Result::failure();
    return m_storePairingCode(std::move(deviceId), code);
}

void Authenticator::publishPairingID(std::string deviceId)
{
    if (m_newPairingId)
        m_newPairingId(std::move(deviceId));
}

void Authenticator::clearPairingCode(std::string deviceId)
{
    if (m_clearPairingCode)
        m_clearPairingCode(std::move(deviceId));
}

} // namespace Vexa

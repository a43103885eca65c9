/*
 * Stands in for a YubiKey behind the PIV library. Each card made by opener() forwards every call
 * to one shared YubiKeyDouble, so all cards see the same selected application, PIN state and
 * command log. transmit() checks and records each APDU, then answer() dispatches it to the OATH
 * handlers (select, list, calculate, put). The PIV calls verifyPin, pinRetries, readCertificate
 * and sign act on the key's fields directly; each of these except pinRetries goes through
 * selectPiv(). Optional fault fields override answers or statuses at fixed points in each handler.
 */
#include "yubikey_double.h"

#include <botan/mac.h>
#include <botan/pubkey.h>
#include <botan/system_rng.h>

#include <algorithm>

namespace TestSupport {
namespace {

using Vexa::PivCard;
using Vexa::PivStatus;

const std::vector<uint8_t> kOathAid{0xA0, 0x00, 0x00, 0x05, 0x27, 0x21, 0x01};
const std::vector<uint8_t> kPivAid{0xA0, 0x00, 0x00, 0x03, 0x08};

constexpr uint16_t kWrongLength = 0x6700;
constexpr uint16_t kWrongData = 0x6A80;
constexpr uint16_t kNotFound = 0x6A82;
constexpr uint16_t kNoSpace = 0x6A84;
constexpr uint16_t kWrongP1P2 = 0x6A86;
constexpr uint16_t kInsNotSupported = 0x6D00;
constexpr std::size_t kMaxPinLength = 8;

// Wraps a status word in a reply whose transfer itself succeeded; failures of the transfer go
// through transferFailed instead, with status word 0.
PivCard::Reply status(uint16_t statusWord, std::vector<uint8_t> data = {})
{
    return PivCard::Reply{PivStatus::Ok, std::move(data), statusWord};
}

PivCard::Reply transferFailed(PivStatus code)
{
    return PivCard::Reply{code, {}, 0};
}

// The card's own reading of the command data: tag, one length byte, value.
std::map<uint8_t, std::vector<uint8_t>> readTlvs(const std::vector<uint8_t>& data, bool& wellFormed)
{
    // Parses one-byte tags with one-byte lengths. For {0x71, 0x02, 'a', 'b'} it stores items[0x71]
    // = "ab" and steps i to 4. A repeated tag keeps its last value. Empty data gives an empty map
    // and wellFormed true. A truncated item stops the loop with wellFormed false, and the map then
    // holds only the items before it.
    std::map<uint8_t, std::vector<uint8_t>> items;
    wellFormed = true;
    std::size_t i = 0;
    while (i < data.size()) {
        if (i + 2 > data.size() || i + 2 + data[i + 1] > data.size()) {
            wellFormed = false;
            break;
        }
        const auto begin = data.begin() + static_cast<std::ptrdiff_t>(i + 2);
        items[data[i]] = std::vector<uint8_t>(begin, begin + data[i + 1]);
        i += 2 + data[i + 1];
    }
    return items;
}

class DoubleCard final : public PivCard {
public:
    // Counts every card made and how many are alive at once; mostContextsOpen keeps the peak so
    // tests can see overlapping contexts.
    explicit DoubleCard(std::shared_ptr<YubiKeyDouble> key)
        : mKey(std::move(key))
    {
        ++mKey->contextsOpened;
        mKey->mostContextsOpen = std::max(mKey->mostContextsOpen, ++mKey->contextsOpen);
    }
    ~DoubleCard() override { --mKey->contextsOpen; }

    bool connect(std::string_view filter) override { return mKey->connect(filter); }
    Reply transmit(Vexa::ByteSpan apdu, std::size_t max) override { return mKey->transmit(apdu, max); }
    PinVerification verifyPin(std::string_view pin) override { return mKey->verifyPin(pin); }
    PinVerification pinRetries() override { return mKey->pinRetries(); }
    PivStatus readCertificate(uint8_t slot, std::vector<uint8_t>& certificate) override
    {
        return mKey->readCertificate(slot, certificate);
    }
    PivStatus sign(Vexa::ByteSpan input, uint8_t algorithm, uint8_t slot, std::vector<uint8_t>& signature) override
    {
        return mKey->sign(input, algorithm, slot, signature);
    }

private:
    std::shared_ptr<YubiKeyDouble> mKey;
};

} // namespace

Vexa::TokenYubiKey::CardOpener YubiKeyDouble::opener()
{
    // The lambda holds a weak pointer so the opener does not keep the key alive. The key must
    // itself be owned by a shared_ptr, or the lock yields null and no card is made.
    std::weak_ptr<YubiKeyDouble> weak = weak_from_this();
    return [weak]() -> std::unique_ptr<PivCard> {
        const auto key = weak.lock();
        if (!key || !key->libraryWorks)
            return nullptr;
        return std::make_unique<DoubleCard>(key);
    };
}

std::vector<std::vector<uint8_t>> YubiKeyDouble::commandsWith(uint8_t ins) const
{
    std::vector<std::vector<uint8_t>> found;
    // Commands shorter than two bytes have no INS byte and are skipped.
    for (const auto& command : commands)
        if (command.size() >= 2 && command[1] == ins)
            found.push_back(command);
    return found;
}

bool YubiKeyDouble::connect(std::string_view readerNameContains)
{
    if (!present)
        return false;
    const bool found = std::any_of(readers.begin(), readers.end(), [&](const std::string& reader) {
        return reader.find(readerNameContains) != std::string::npos;
    });
    if (found) {
        // Connecting selects the PIV application, which starts without a verified PIN.
        selected = Applet::Piv;
        pinVerified = false;
    }
    return found;
}

PivCard::Reply YubiKeyDouble::transmit(Vexa::ByteSpan apdu, std::size_t maxResponseLength)
{
    // Every APDU is logged before any check, so commands sent to an absent key or rejected for
    // length still appear in commands.
    commands.emplace_back(apdu.begin(), apdu.end());
    if (!present)
        return transferFailed(PivStatus::PcscError);
    // Only short APDUs whose Lc byte equals the data length pass. A 7-byte APDU needs apdu[4] ==
    // 2, and a 5-byte one needs Lc 0.
    if (apdu.size() < 5 || apdu[4] != apdu.size() - 5)
        return status(kWrongLength);
    // An injected failure for this INS wins over the real answer, but only after the length check.
    const auto failing = failingTransfers.find(apdu[1]);
    if (failing != failingTransfers.end())
        return transferFailed(failing->second);

    PivCard::Reply reply = answer(apdu[1], apdu[2], apdu[3], std::vector<uint8_t>(apdu.begin() + 5, apdu.end()));
    // The library's buffer is the token's room: a longer answer does not fit.
    if (reply.data.size() > maxResponseLength)
        return transferFailed(PivStatus::SizeError);
    return reply;
}

PivCard::Reply YubiKeyDouble::answer(uint8_t ins, uint8_t p1, uint8_t p2, const std::vector<uint8_t>& data)
{
    // SELECT is served in any state. Every other instruction needs the OATH application selected,
    // so under PIV it gets kInsNotSupported.
    if (ins == 0xA4)
        return p1 == 0x04 ? select(data) : status(kWrongP1P2);
    if (selected != Applet::Oath)
        return status(kInsNotSupported);
    switch (ins) {
    case 0xA1:
        return list();
    case 0xA2:
        return calculate(p2, data);
    case 0x01:
        return put(data);
    default:
        return status(kInsNotSupported);
    }
}

PivCard::Reply YubiKeyDouble::select(const std::vector<uint8_t>& aid)
{
    // Selecting OATH always drops a PIN verification, while selecting PIV drops it only when
    // switching from another application.
    if (aid == kOathAid && hasOathApplication) {
        selected = Applet::Oath;
        pinVerified = false;
        // Version 5.4.3 and the applet's 8-byte identity.
        return status(StatusOk, {0x79, 0x03, 0x05, 0x04, 0x03, 0x71, 0x08, 1, 2, 3, 4, 5, 6, 7, 8});
    }
    if (aid == kPivAid) {
        selectPiv();
        return status(StatusOk);
    }
    return status(kNotFound);
}

void YubiKeyDouble::selectPiv()
{
    if (selected != Applet::Piv)
        pinVerified = false;
    selected = Applet::Piv;
}

PivCard::Reply YubiKeyDouble::list() const
{
    if (listAnswer)
        return status(StatusOk, *listAnswer);
    std::vector<uint8_t> data;
    // Each entry is tag 0x72, length name + 1, the type byte, then the name. For "plant-a" with
    // type 0x21 this gives 0x72 0x08 0x21 followed by the seven name bytes.
    for (const auto& credential : credentials) {
        data.push_back(0x72);
        data.push_back(static_cast<uint8_t>(credential.name.size() + 1));
        data.push_back(credential.type);
        data.insert(data.end(), credential.name.begin(), credential.name.end());
    }
    return status(StatusOk, data);
}

PivCard::Reply YubiKeyDouble::calculate(uint8_t p2, const std::vector<uint8_t>& data) const
{
    if (p2 != 0x00) // only the full response is served here
        return status(kWrongP1P2);
    bool wellFormed = false;
    const auto items = readTlvs(data, wellFormed);
    // The name (0x71) and an 8-byte challenge (0x74) are both required; any other challenge length
    // is rejected as wrong data.
    if (!wellFormed || !items.count(0x71) || !items.count(0x74) || items.at(0x74).size() != 8)
        return status(kWrongData);
    const std::string name(items.at(0x71).begin(), items.at(0x71).end());
    const auto credential = std::find_if(credentials.begin(), credentials.end(),
                                         [&](const Credential& c) { return c.name == name; });
    if (credential == credentials.end())
        return status(kNotFound);
    // The injected answer replaces only a successful result: an unknown name still gets kNotFound.
    if (calculateAnswer)
        return status(StatusOk, *calculateAnswer);

    const auto hmac = Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-1)");
    hmac->set_key(credential->secret);
    const Botan::secure_vector<uint8_t> tag = hmac->process(items.at(0x74));
    // The reply is tag 0x75 with length tag size + 1, the digit count, then the full HMAC-SHA1
    // tag. With its 20-byte tag the length byte is 21.
    std::vector<uint8_t> answer{0x75, static_cast<uint8_t>(tag.size() + 1), credential->digits};
    answer.insert(answer.end(), tag.begin(), tag.end());
    return status(StatusOk, answer);
}

PivCard::Reply YubiKeyDouble::put(const std::vector<uint8_t>& data)
{
    bool wellFormed = false;
    const auto items = readTlvs(data, wellFormed);
    // The 0x73 value must hold at least the type and digits bytes. Anything after those two bytes
    // is the secret, which may be empty.
    if (!wellFormed || !items.count(0x71) || !items.count(0x73) || items.at(0x73).size() < 2)
        return status(kWrongData);
    const auto& keyValue = items.at(0x73);
    const uint8_t type = keyValue[0];
    const uint8_t digits = keyValue[1];
    // Any type whose high nibble is 0x20 is accepted, and the digit count must be exactly 6 or 8.
    if ((type & 0xF0) != 0x20 || (digits != 6 && digits != 8))
        return status(kWrongData);
    Credential credential{std::string(items.at(0x71).begin(), items.at(0x71).end()),
                          std::vector<uint8_t>(keyValue.begin() + 2, keyValue.end()), digits, type};
    const auto existing = std::find_if(credentials.begin(), credentials.end(),
                                       [&](const Credential& c) { return c.name == credential.name; });
    // A credential with an existing name is replaced in place even when the list is full; only new
    // names are checked against credentialCapacity.
    if (existing != credentials.end()) {
        *existing = std::move(credential);
        return status(StatusOk);
    }
    if (credentials.size() >= credentialCapacity)
        return status(kNoSpace);
    credentials.push_back(std::move(credential));
    return status(StatusOk);
}

PivCard::PinVerification YubiKeyDouble::verifyPin(std::string_view candidate)
{
    if (!present)
        return {PivStatus::PcscError, 0};
    // An overlong PIN is refused before the applet is reselected or the PIN recorded, and it costs
    // no try.
    if (candidate.size() > kMaxPinLength)
        return {PivStatus::SizeError, 0};
    selectPiv();
    verifiedPins.emplace_back(candidate);
    // A locked PIN is still recorded in verifiedPins, and even the right PIN is refused.
    if (pinTriesLeft == 0)
        return {PivStatus::PinLocked, 0};
    if (candidate == pin) {
        // A correct PIN restores the full counter. Each wrong one lowers it, so three wrong PINs
        // report 2, 1, then 0, and the next try gets PinLocked.
        pinTriesLeft = PinTries;
        pinVerified = true;
        return {PivStatus::Ok, 0};
    }
    --pinTriesLeft;
    pinVerified = false;
    return {PivStatus::WrongPin, pinTriesLeft};
}

PivCard::PinVerification YubiKeyDouble::pinRetries()
{
    if (!present)
        return {PivStatus::PcscError, 0};
    // The injected status returns before the query is counted and before the verification is
    // dropped.
    if (pinRetriesStatus)
        return {*pinRetriesStatus, 0};
    ++pinRetriesQueries;
    // A VERIFY without data; the reselect it needs drops an earlier verification.
    selected = Applet::Piv;
    pinVerified = false;
    return {PivStatus::Ok, pinTriesLeft};
}

Vexa::PivStatus YubiKeyDouble::readCertificate(uint8_t keySlot, std::vector<uint8_t>& certificate)
{
    if (!present)
        return PivStatus::PcscError;
    selectPiv();
    if (keySlot != 0x9C || signatureCertificate.empty())
        return PivStatus::GenericError;
    // The caller's vector size on entry is the room offered; only on success is it replaced by the
    // certificate.
    if (signatureCertificate.size() > certificate.size())
        return PivStatus::SizeError;
    certificate = signatureCertificate;
    return PivStatus::Ok;
}

Vexa::PivStatus YubiKeyDouble::sign(Vexa::ByteSpan input, uint8_t algorithm, uint8_t keySlot,
                                    std::vector<uint8_t>& signature)
{
    if (!present)
        return PivStatus::PcscError;
    // An injected status ends the call before the applet is reselected, so selection and PIN state
    // stay as they were.
    if (signStatus)
        return *signStatus;
    selectPiv();

    // Only slot 9C (ECC, algorithm 0x11) and slot 9A (RSA, algorithm 0x07) have keys. The checks
    // run in this order: key, algorithm, PIN, input size.
    const bool ecc = keySlot == 0x9C;
    const auto& key = ecc ? signatureKey : keySlot == 0x9A ? authenticationKey : nullptr;
    if (!key)
        return PivStatus::KeyError;
    if (algorithm != (ecc ? 0x11 : 0x07))
        return PivStatus::AlgorithmError;
    if (!pinVerified)
        return PivStatus::AuthenticationError;
    // An ECC key signs a digest of its own size; an RSA key signs a whole block.
    if (input.size() != (ecc ? 32u : 256u))
        return PivStatus::SizeError;

    std::vector<uint8_t> result;
    // The injected DER signature applies to slot 9C only; RSA always signs for real.
    if (ecc && ecdsaSignature) {
        result = *ecdsaSignature;
    } else {
        Botan::System_RNG rng;
        // Raw signing applies no padding or hashing. ECDSA output is DER-encoded, while RSA output
        // comes back in IEEE 1363 form.
        Botan::PK_Signer signer(*key, rng, "Raw", ecc ? Botan::DER_SEQUENCE : Botan::IEEE_1363);
        result = signer.sign_message(input.data(), input.size(), rng);
    }
    // As with certificates, the signature vector's size on entry is the room offered.
    if (result.size() > signature.size())
        return PivStatus::SizeError;
    signature = std::move(result);
    return PivStatus::Ok;
}

} // namespace TestSupport

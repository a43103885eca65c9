/*
 * Brainpool256r1 ECDH for the session: one lazily built curve object shared by all calls, a peer
 * point checked from raw 32-byte affine coordinates, and the raw shared secret of a private scalar
 * with such a point.
 */
#include "security/ec_key_agreement.h"

#include <botan/ecdh.h>
#include <botan/exceptn.h>
#include <botan/pubkey.h>

namespace Vexa::EcKeyAgreement {

const Botan::EC_Group& curve()
{
    static const Botan::EC_Group group("brainpool256r1");
    return group;
}

Botan::PointGFp pointFromAffine(ByteSpan x, ByteSpan y)
{
    const auto invalid = [] { return Botan::Decoding_Error("Invalid x/y coordinates for elliptic curve point"); };
    if (x.size() != CoordinateSize || y.size() != CoordinateSize)
        throw invalid();
    const Botan::BigInt bx(x.data(), x.size());
    const Botan::BigInt by(y.data(), y.size());
    const Botan::EC_Group& group = curve();
    // Thirty-two bytes can exceed the field prime, so coordinates at or above p are refused before
    // the point is built.
    if (bx >= group.get_p() || by >= group.get_p())
        throw invalid();
    Botan::PointGFp point = group.point(bx, by);
    if (point.is_zero() || !point.on_the_curve())
        throw invalid();
    return point;
}

SecureBytes sharedSecret(const Botan::BigInt& scalar, const Botan::PointGFp& peer, Botan::RandomNumberGenerator& rng)
{
    // Botan would draw a random key for a zero scalar; that is never what a caller means.
    if (scalar.is_zero())
        throw Botan::Invalid_Argument("EcKeyAgreement::sharedSecret(): the private scalar is zero");
    const Botan::ECDH_PrivateKey key(rng, curve(), scalar);
    Botan::PK_Key_Agreement agreement(key, rng, "Raw");
    // The Raw KDF with length 0 returns the agreement output unchanged.
    return agreement.derive_key(0, peer.encode(Botan::PointGFp::UNCOMPRESSED)).bits_of();
}

} // namespace Vexa::EcKeyAgreement

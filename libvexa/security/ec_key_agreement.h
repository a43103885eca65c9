#pragma once

// Elliptic-curve pieces of the session on brainpool256r1: the curve, a peer point from its
// affine coordinates, and the ECDH shared secret.

#include "security/crypto_bytes.h"

#include <botan/bigint.h>
#include <botan/ec_group.h>
#include <botan/point_gfp.h>
#include <botan/rng.h>

namespace Vexa::EcKeyAgreement {

inline constexpr std::size_t CoordinateSize = 32;

const Botan::EC_Group& curve();

// The point (x, y) from two 32-byte big-endian coordinates. Throws Botan::Decoding_Error
// "Invalid x/y coordinates for elliptic curve point" unless both are below p, 32 bytes long
// and the point lies on the curve.
Botan::PointGFp pointFromAffine(ByteSpan x, ByteSpan y);

// ECDH (IEEE 1363 / SEC 1): the affine x of scalar * peer, big-endian in exactly 32 bytes.
SecureBytes sharedSecret(const Botan::BigInt& scalar, const Botan::PointGFp& peer, Botan::RandomNumberGenerator& rng);

} // namespace Vexa::EcKeyAgreement

#pragma once

// Firmware-update packages made at test time: ZIP archives written with libzip, SFB images
// with a header of chosen fields, and signatures made by the openssl command line with a key
// of the run-time test PKI. No package, image or key is ever committed.

#include "support/test_pki.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace FirmwarePackage {

struct Member {
    std::string name;
    std::vector<uint8_t> bytes;
    // Store the member uncompressed and flip one byte of its stored data afterwards, so that
    // reading it fails the CRC check. Needs bytes that are unique within the archive.
    bool corrupt = false;
};

struct SfbFields {
    uint32_t magic = 0x31554653; // "SFU1"
    uint32_t protocol = 1;
    uint32_t version = 7;
    uint8_t type = 227;
    size_t size = 300;      // whole image; at least 105 for the type byte to be written
    uint8_t fill = 0x5A;    // the bytes behind the header, counted up from here
};

// An SFB image: the header fields at their offsets, a pattern elsewhere.
std::vector<uint8_t> sfbImage(const SfbFields& fields);

// The archive's bytes, members in the given order.
std::vector<uint8_t> zipBytes(const std::vector<Member>& members);
void writeZip(const std::filesystem::path& path, const std::vector<Member>& members);

// A DER ECDSA/SHA-256 signature of the data by the identity's key, made by
// `openssl dgst -sha256 -sign`. `scratch` is a folder for the key and data files.
std::vector<uint8_t> opensslSign(const std::vector<uint8_t>& data, const TestPki::Identity& signer,
                                 const std::filesystem::path& scratch);

// A signed update package of one part, written as `folder/name`: the image of the given type
// and version (type 31 also carries an HCD image), signed by `signer`. Returns its path.
std::string writeSignedPartPackage(const std::filesystem::path& folder, const std::string& name, uint8_t type,
                                   uint32_t version, const TestPki::Identity& signer);

std::vector<uint8_t> readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

} // namespace FirmwarePackage

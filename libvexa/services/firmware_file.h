#pragma once

// A firmware-update package: a ZIP archive holding the update member (name ending ".ouf")
// and its signature (".sig"), an ECDSA signature in DER form by the firmware-signing
// certificate. The update member is itself a ZIP archive with the SFB image (".sfb"), whose
// header tells version and device type, and, for the communication processor, the HCD image
// (".hcd").
//
// Member rules, in both archives: a name counts when its last four bytes are exactly one of
// the endings (case-sensitive; folders in the name do not matter). Members of MaxMemberSize
// bytes or more, and members that cannot be read whole with a matching CRC, count as absent.
// Of several members with one ending the last in archive order wins.
//
// openFile checks, in this order, and stops at the first failure with a debug line: the
// package opens, the signature of the update member verifies, the update member opens, the
// SFB header is valid, and a DS image comes with its HCD image. Only reading and checking
// happen here; sending an image is the update client's business.

#include "link/certificate_store.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

class FirmwareFile {
public:
    enum DeviceType : uint32_t {
        DS = 31,  // the communication processor; the package must hold the HCD image too
        FM = 227, // the flame monitor's safety part; the HCD image is optional
    };

    enum Component : int32_t {
        Sfb = 0,
        Hcd = 1,
    };

    // Members (and so images) are smaller than this; it bounds what one package can take.
    static constexpr uint64_t MaxMemberSize = 1048576;
    // The SFB header: magic "SFU1", protocol 1, version, three further words, two 32-byte and
    // one 16-byte field, the device-type byte.
    static constexpr size_t SfbHeaderSize = 105;
    static constexpr uint32_t SfbMagic = 0x31554653;
    static constexpr uint32_t SfbProtocol = 1;

    // The store must outlive this object; its ZekFw certificate checks the signature.
    explicit FirmwareFile(const CertificateStore& certificates);

    // True when the package is genuine and its images, version and type are valid. Empties
    // both images first, so after a failure updateData gives empty spans.
    bool openFile(const std::string& path);

    // The image of a component; empty for any other value. Valid until the next openFile.
    std::span<const uint8_t> updateData(Component component) const;
    // Meaningful after openFile returned true.
    uint32_t version() const { return m_version; }
    DeviceType type() const { return m_type; }

private:
    bool validateUpdateSignature(const std::vector<uint8_t>& signature, const std::vector<uint8_t>& update) const;
    bool readSFBHeader(const std::vector<uint8_t>& image);

    uint32_t m_version = 0;
    DeviceType m_type = static_cast<DeviceType>(0);
    const CertificateStore& m_certificates;
    std::vector<uint8_t> m_sfb;
    std::vector<uint8_t> m_hcd;
};

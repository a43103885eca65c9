/*
 * Opens a signed firmware package and keeps its images. collectMembers pulls members out of a ZIP
 * archive by name ending. openFile runs the outer archive, the signature check, the inner archive
 * and the SFB header check in turn. Only on full success does it move the images into the object
 * that updateData hands out.
 */
#include "services/firmware_file.h"

#include "link/data_stream.h"
#include "security/crypto.h"
#include "services/zip_archive.h"

#include <QDebug>

#include <exception>
#include <string_view>
#include <utility>

namespace {

// Where the member of one ending goes.
struct Wanted {
    std::string_view ending;
    std::vector<uint8_t>* bytes;
};

bool hasEnding(const std::string& name, std::string_view ending)
{
    // The length test comes first, so the substr position cannot wrap for a name shorter than the
    // ending.
    return name.size() >= ending.size() && std::string_view(name).substr(name.size() - ending.size()) == ending;
}

// Collects the wanted members of an archive, in archive order; a later member of one ending
// replaces an earlier one. A member that is too large or unreadable counts as absent.
void collectMembers(const ZipArchive& archive, std::initializer_list<Wanted> wanted)
{
    const uint64_t count = archive.memberCount();
    for (uint64_t index = 0; index < count; ++index) {
        const auto member = archive.member(index);
        if (!member)
            continue;
        // The break after a match means one member fills at most one target.
        for (const Wanted& want : wanted) {
            if (!hasEnding(member->name, want.ending))
                continue;
            // A skipped member leaves its target as it was, so an earlier acceptable member with
            // the same ending stays in place.
            if (member->size >= FirmwareFile::MaxMemberSize) {
                qDebug() << "FirmwareFile::openFile: skipped member" << QByteArray::fromStdString(member->name)
                         << "of" << member->size << "bytes, the limit is" << FirmwareFile::MaxMemberSize - 1;
                break;
            }
            std::string error;
            auto bytes = archive.read(index, member->size, error);
            if (!bytes) {
                qDebug() << "FirmwareFile::openFile: member" << QByteArray::fromStdString(member->name)
                         << "could not be read:" << error.c_str();
                break;
            }
            *want.bytes = std::move(*bytes);
            break;
        }
    }
}

} // namespace

FirmwareFile::FirmwareFile(const CertificateStore& certificates)
    : m_certificates(certificates)
{
}

bool FirmwareFile::openFile(const std::string& path)
{
    // Emptied before any check, so every failure path leaves updateData returning empty spans.
    m_sfb.clear();
    m_hcd.clear();

    std::vector<uint8_t> update;
    std::vector<uint8_t> signature;
    {
        const auto package = ZipArchive::openFile(path);
        if (!package) {
            qDebug() << "FirmwareFile::openFile: Zip-file could not be opened.";
            return false;
        }
        // The outer archive is closed at the end of this block, before the signature is checked;
        // only the two copied members remain.
        collectMembers(*package, {{".ouf", &update}, {".sig", &signature}});
    }

    if (update.empty() || signature.empty() || !validateUpdateSignature(signature, update)) {
        qDebug() << "FirmwareFile::openFile: File signature could not be validated.";
        return false;
    }

    std::vector<uint8_t> sfb;
    std::vector<uint8_t> hcd;
    {
        // The inner archive is built only from bytes whose signature verified, and it is destroyed
        // at the end of the block while update still exists.
        const auto inner = ZipArchive::openBuffer(update);
        if (!inner) {
            qDebug() << "FirmwareFile::openFile: Ouf-file could not be opened.";
            return false;
        }
        collectMembers(*inner, {{".sfb", &sfb}, {".hcd", &hcd}});
    }

    // readSFBHeader sets m_version and m_type as it goes, so they can change even when openFile
    // fails later at the HCD check.
    if (!readSFBHeader(sfb)) {
        qDebug() << "FirmwareFile::openFile: Sfb-file could not be read.";
        return false;
    }
    if (m_type == DS && hcd.empty()) {
        qDebug() << "FirmwareFile::openFile: Hcd-file is missing.";
        return false;
    }
    // Both images are moved in together here, so the object never pairs the SFB image of one
    // package with the HCD image of another.
    m_sfb = std::move(sfb);
    m_hcd = std::move(hcd);
    return true;
}

std::span<const uint8_t> FirmwareFile::updateData(Component component) const
{
    switch (component) {
    case Sfb:
        return m_sfb;
    case Hcd:
        return m_hcd;
    }
    return {};
}

bool FirmwareFile::validateUpdateSignature(const std::vector<uint8_t>& signature, const std::vector<uint8_t>& update) const
{
    try {
        Vexa::Crypto crypto;
        // A fresh Crypto is loaded with the store's firmware-signing certificate for each check. A
        // throw from either step lands in the catch, and the call returns false.
        crypto.setServerCertificate(std::string(m_certificates.getCertificate(CertificateStore::Certificate::ZekFw)));
        if (crypto.verify(Vexa::ByteSpan(signature), Vexa::ByteSpan(update)))
            return true;
    } catch (const std::exception& e) {
        // A missing or unusable signing certificate, or a signature that does not parse.
        qDebug() << "FirmwareFile::validateUpdateSignature: check failed:" << e.what();
    }
    qDebug() << "FirmwareFile::validateUpdateSignature: invalid signature";
    return false;
}

bool FirmwareFile::readSFBHeader(const std::vector<uint8_t>& image)
{
    // Every read below is bounded by the image, and a short image is named by the first field
    // that it cannot hold.
    const auto tooShort = [&image](const char* field) {
        qDebug() << "FirmwareFile::readSFBHeader: invalid" << field << "- the image ends after" << image.size()
                 << "bytes, the header takes" << SfbHeaderSize;
        return false;
    };

    DataStream in(image);
    uint32_t magic = 0;
    if (!(in >> magic).isReadOk())
        return tooShort("magic");
    if (magic != SfbMagic) {
        qDebug() << "FirmwareFile::readSFBHeader: invalid magic" << magic;
        return false;
    }
    uint32_t protocol = 0;
    if (!(in >> protocol).isReadOk())
        return tooShort("protocol");
    if (protocol != SfbProtocol) {
        qDebug() << "FirmwareFile::readSFBHeader: invalid protocol" << protocol;
        return false;
    }
    // Magic and protocol took 8 bytes. Once the image holds 105 bytes, the remaining reads need no
    // checks: 4 version bytes and 12 unused bytes reach offset 24, the skips of 32, 32 and 16
    // reach 104, and the type byte is the 105th.
    if (image.size() < SfbHeaderSize)
        return tooShort("type");

    uint32_t version = 0;
    uint32_t unused = 0;
    in >> version >> unused >> unused >> unused;
    m_version = version;
    in.skip(32);
    in.skip(32);
    in.skip(16);
    uint8_t type = 0;
    in >> type;
    // Only the two enumerated device types, 31 and 227, pass.
    if (type != DS && type != FM) {
        qDebug() << "FirmwareFile::readSFBHeader: invalid type" << static_cast<unsigned>(type);
        return false;
    }
    m_type = static_cast<DeviceType>(type);
    return true;
}

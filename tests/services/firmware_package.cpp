/*
 * Builds firmware-update packages on disk for tests. sfbImage lays an SFB header over a counting
 * byte pattern, and writeZip writes ZIP archives with libzip, optionally corrupting chosen members
 * afterwards. zipBytes returns an archive's bytes by way of a scratch file, and opensslSign signs
 * bytes by running the openssl command line. writeSignedPartPackage chains them: image, inner
 * archive, a signature over that archive's bytes, then an outer archive holding fw.ouf and fw.sig.
 * Failures throw std::runtime_error instead of returning an error value.
 */
#include "firmware_package.h"

#include <botan/pkcs8.h>

#include <QProcess>
#include <QStringList>

#include <zip.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <stdexcept>

#include <unistd.h>

namespace FirmwarePackage {

namespace {

// Little-endian: the value 0x01020304 written at offset 8 puts 04 03 02 01 into bytes 8 to 11. The
// caller checks the range.
void putU32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Flips the middle byte of the first place where `needle` occurs in `haystack`.
void flipByteOf(std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle)
{
    const auto at = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end());
    // The member's bytes can be found only if it was stored uncompressed. An empty member has no
    // byte to flip.
    if (needle.empty() || at == haystack.end())
        throw std::runtime_error("FirmwarePackage: the member to corrupt is not stored verbatim");
    // With a second match it would be unclear which copy is the member's data, so the helper
    // refuses instead of guessing.
    if (std::search(at + 1, haystack.end(), needle.begin(), needle.end()) != haystack.end())
        throw std::runtime_error("FirmwarePackage: the member to corrupt is not unique in the archive");
    // Changing one byte of the stored data keeps the archive openable, but the stored CRC no
    // longer matches when the member is extracted.
    at[static_cast<std::ptrdiff_t>(needle.size() / 2)] ^= 0xFF;
}

// A temporary path unique per process and per call: the process id plus an atomic counter, so
// concurrent callers get distinct numbers.
std::filesystem::path uniqueScratchFile(const std::string& stem)
{
    static std::atomic<int> counter{0};
    return std::filesystem::temp_directory_path() /
           ("kivo_fw_" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + stem);
}

} // namespace

std::vector<uint8_t> sfbImage(const SfbFields& fields)
{
    // Byte i is fill + i modulo 256, and the header fields are then written over this pattern.
    std::vector<uint8_t> image(fields.size);
    for (size_t i = 0; i < image.size(); ++i)
        image[i] = static_cast<uint8_t>(fields.fill + i);
    // A field that does not fit whole stays as pattern bytes, which is how short images cut inside
    // the header are made. For example, size 6 keeps the magic at 0 to 3 but no protocol at 4 to
    // 7.
    const auto put = [&image](size_t at, uint32_t value) {
        if (at + 4 <= image.size())
            putU32(image, at, value);
    };
    put(0, fields.magic);
    put(4, fields.protocol);
    put(8, fields.version);
    // The type byte sits at offset 104, so it is written only when size is at least 105.
    if (image.size() > 104)
        image[104] = fields.type;
    return image;
}

void writeZip(const std::filesystem::path& path, const std::vector<Member>& members)
{
    int error = 0;
    // ZIP_TRUNCATE replaces any archive already at the path instead of adding to it.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("FirmwarePackage: cannot create " + path.string());
    for (const Member& member : members) {
        // libzip reads the bytes at zip_close; the members outlive that call.
        zip_source_t* source = zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_RAW) : -1;
        // A source that was never added is still owned by the caller and is freed here. The
        // archive is discarded, so no partial file is left.
        if (index < 0) {
            if (source)
                zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("FirmwarePackage: cannot add " + member.name);
        }
        // Corrupt members are stored uncompressed so that their bytes appear verbatim in the file
        // for flipByteOf to find; all other members are deflated.
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), member.corrupt ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        throw std::runtime_error("FirmwarePackage: cannot write " + path.string());
    }
    // The file is read back and rewritten only when some member is marked corrupt.
    bool corrupt = false;
    for (const Member& member : members)
        corrupt = corrupt || member.corrupt;
    if (!corrupt)
        return;
    // Corruption happens after zip_close because libzip records the CRC of the intact data when it
    // writes. Flipping a byte afterwards makes the stored CRC wrong.
    std::vector<uint8_t> bytes = readFile(path);
    for (const Member& member : members)
        if (member.corrupt)
            flipByteOf(bytes, member.bytes);
    writeFile(path, bytes);
}

std::vector<uint8_t> zipBytes(const std::vector<Member>& members)
{
    // The scratch archive is removed once its bytes have been read.
    const auto path = uniqueScratchFile("inner.zip");
    writeZip(path, members);
    auto bytes = readFile(path);
    std::filesystem::remove(path);
    return bytes;
}

std::vector<uint8_t> opensslSign(const std::vector<uint8_t>& data, const TestPki::Identity& signer,
                                 const std::filesystem::path& scratch)
{
    const auto keyFile = scratch / "signing_key.pem";
    const auto dataFile = scratch / "signed_data.bin";
    const auto signatureFile = scratch / "signature.der";
    // openssl reads the key from a file, so the identity's private key is written as PKCS#8 PEM
    // into the scratch folder.
    const std::string pem = Botan::PKCS8::PEM_encode(*signer.key);
    writeFile(keyFile, std::vector<uint8_t>(pem.begin(), pem.end()));
    writeFile(dataFile, data);

    QProcess openssl;
    // Merged channels, so the exception text includes anything openssl wrote to stderr.
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start("openssl", {"dgst", "-sha256", "-sign", QString::fromStdString(keyFile.string()), "-out",
                              QString::fromStdString(signatureFile.string()), QString::fromStdString(dataFile.string())});
    // Waits up to 30 seconds. The key file is removed before the result is checked, so it is gone
    // even when signing failed.
    const bool finished = openssl.waitForFinished(30000);
    std::filesystem::remove(keyFile);
    if (!finished || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0)
        throw std::runtime_error("FirmwarePackage: openssl dgst -sign failed: " + openssl.readAll().toStdString());
    auto signature = readFile(signatureFile);
    std::filesystem::remove(signatureFile);
    std::filesystem::remove(dataFile);
    return signature;
}

std::vector<uint8_t> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("FirmwarePackage: cannot read " + path.string());
    // Reads the whole file as raw bytes.
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    // The stream state is checked after the write, so a failure to open and a failure to write
    // both end here.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out)
        throw std::runtime_error("FirmwarePackage: cannot write " + path.string());
}

std::string writeSignedPartPackage(const std::filesystem::path& folder, const std::string& name, uint8_t type,
                                   uint32_t version, const TestPki::Identity& signer)
{
    SfbFields fields;
    fields.type = type;
    fields.version = version;
    std::vector<Member> inner{{"image.sfb", sfbImage(fields)}};
    // A type 31 part also gets a 64-byte HCD image, since that type is opened as DS, which needs
    // one.
    if (type == 31)
        inner.push_back({"image.hcd", std::vector<uint8_t>(64, 0x42)});
    const auto ouf = zipBytes(inner);
    const auto signature = opensslSign(ouf, signer, folder);
    const std::string path = (folder / name).string();
    // The outer archive names the inner archive fw.ouf and its signature fw.sig.
    writeZip(path, {{"fw.ouf", ouf}, {"fw.sig", signature}});
    return path;
}

} // namespace FirmwarePackage

#pragma once

// Read access to the members of a ZIP archive, from a file or from bytes in memory, through
// libzip. Names are the stored bytes without any encoding guess, so that callers can compare
// them byte for byte. Reading a member checks its CRC: a member whose data does not match its
// stored checksum, or whose data is longer or shorter than its stored size, is not returned.
// The archive is released when the object goes.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct zip;

class ZipArchive {
public:
    struct Member {
        std::string name;
        uint64_t size = 0; // uncompressed
    };

    // Empty when the file is missing, unreadable or not a ZIP archive.
    static std::unique_ptr<ZipArchive> openFile(const std::string& path);
    // The bytes must stay unchanged and alive as long as the archive.
    static std::unique_ptr<ZipArchive> openBuffer(std::span<const uint8_t> bytes);

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    uint64_t memberCount() const;
    // Name and size of a member; empty when the archive cannot tell them.
    std::optional<Member> member(uint64_t index) const;
    // The whole member, which must hold exactly `size` bytes. Empty on any failure, with the
    // reason in `error`.
    std::optional<std::vector<uint8_t>> read(uint64_t index, uint64_t size, std::string& error) const;

private:
    explicit ZipArchive(zip* archive);

    zip* m_archive;
};

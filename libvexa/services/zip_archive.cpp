/*
 * Wraps a libzip handle opened read-only, either from a path or from a memory buffer the caller
 * keeps alive, and gives out the member count, each member's raw name and uncompressed size, and
 * whole member contents by index. Both factories return an empty pointer on failure, so any
 * constructed ZipArchive holds an open handle. The destructor discards that handle without writing
 * anything back. read() opens the member through an RAII holder, so every return path closes it.
 */
#include "services/zip_archive.h"

#include <zip.h>

namespace {

// Closes the member file when read() leaves by any return; a null file, from a failed open, is
// skipped.
struct OpenMember {
    zip_file_t* file;
    ~OpenMember()
    {
        if (file)
            zip_fclose(file);
    }
};

} // namespace

ZipArchive::ZipArchive(zip* archive)
    : m_archive(archive)
{
}

ZipArchive::~ZipArchive()
{
    // Read-only: nothing to write back.
    zip_discard(m_archive);
}

std::unique_ptr<ZipArchive> ZipArchive::openFile(const std::string& path)
{
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        return nullptr;
    return std::unique_ptr<ZipArchive>(new ZipArchive(archive));
}

std::unique_ptr<ZipArchive> ZipArchive::openBuffer(std::span<const uint8_t> bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // The last argument 0 tells libzip not to free the buffer, which is why the bytes must outlive
    // the archive.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return nullptr;
    }
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!archive) {
        // Still ours: the archive takes the source over only when it opens.
        zip_source_free(source);
        return nullptr;
    }
    return std::unique_ptr<ZipArchive>(new ZipArchive(archive));
}

uint64_t ZipArchive::memberCount() const
{
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    // libzip reports an error as a negative count; that case is given to callers as zero members.
    return count > 0 ? static_cast<uint64_t>(count) : 0;
}

std::optional<ZipArchive::Member> ZipArchive::member(uint64_t index) const
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    // ZIP_FL_ENC_RAW returns the name exactly as stored, without converting it to UTF-8.
    if (zip_stat_index(m_archive, index, ZIP_FL_ENC_RAW, &stat) != 0)
        return std::nullopt;
    // libzip can fill the stat only in part; a name or size it does not mark as valid means no
    // Member.
    if ((stat.valid & ZIP_STAT_NAME) == 0 || (stat.valid & ZIP_STAT_SIZE) == 0 || stat.name == nullptr)
        return std::nullopt;
    return Member{stat.name, stat.size};
}

std::optional<std::vector<uint8_t>> ZipArchive::read(uint64_t index, uint64_t size, std::string& error) const
{
    OpenMember member{zip_fopen_index(m_archive, index, 0)};
    if (!member.file) {
        error = zip_strerror(m_archive);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(size, 0);
    uint64_t done = 0;
    // zip_fread may return fewer bytes than asked, so the loop keeps reading until the stored size
    // is filled.
    while (done < size) {
        const zip_int64_t got = zip_fread(member.file, bytes.data() + done, size - done);
        if (got < 0) {
            error = zip_file_strerror(member.file);
            return std::nullopt;
        }
        // A read that returns zero before `size` bytes means the data is shorter than the stored
        // size.
        if (got == 0) {
            error = "member ends before its stored size";
            return std::nullopt;
        }
        done += static_cast<uint64_t>(got);
    }
    // libzip checks the CRC when a read reaches the end of the data; one more read gets there.
    uint8_t extra = 0;
    const zip_int64_t tail = zip_fread(member.file, &extra, 1);
    if (tail < 0) {
        error = zip_file_strerror(member.file);
        return std::nullopt;
    }
    if (tail > 0) {
        error = "member is longer than its stored size";
        return std::nullopt;
    }
    return bytes;
}

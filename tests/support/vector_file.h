#pragma once

// Published test vectors kept as data, one record per case, in the style of Botan's .vec
// files:
//
//   # comment
//   [Section]            names the operation the following records exercise
//   Key = 0b0b0b         hexadecimal, may be empty ("Salt =")
//   Algorithm = AES-128/CBC/NoPadding   (text fields are read with text())
//
// Records are separated by blank lines. A new case is a new record; no code changes.

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace TestSupport {

struct VectorRecord {
    std::string file;
    int line = 0;
    std::string section;
    std::map<std::string, std::string> fields;

    bool has(const std::string& key) const { return fields.count(key) != 0; }
    // Throws std::runtime_error naming file and line when the key is missing or not hex.
    std::vector<uint8_t> bytes(const std::string& key) const;
    std::string text(const std::string& key) const;
    // A name usable as a test name: file stem and line.
    std::string name() const;
};

std::vector<VectorRecord> readVectorFile(const std::filesystem::path& path);
// Every record of every *.vec file in the folder, files in name order.
std::vector<VectorRecord> readVectorFolder(const std::filesystem::path& folder);

inline void PrintTo(const VectorRecord& record, std::ostream* out)
{
    *out << record.file << ":" << record.line << " [" << record.section << "]";
}

} // namespace TestSupport

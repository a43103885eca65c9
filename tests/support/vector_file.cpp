/*
 * Parses .vec files line by line into records of key and value text, each tagged with its file,
 * the line of its first field and the section above it. Values stay text until bytes decodes them
 * as hex or text returns them, and both throw with file and line when a field is missing or
 * malformed.
 */
#include "support/vector_file.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <stdexcept>

namespace TestSupport {
namespace {

std::string trim(const std::string& text)
{
    // Carriage returns are trimmed too, so files with Windows line endings parse the same.
    const auto begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos)
        return {};
    const auto end = text.find_last_not_of(" \t\r");
    return text.substr(begin, end - begin + 1);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    const int lower = std::tolower(static_cast<unsigned char>(c));
    if (lower >= 'a' && lower <= 'f')
        return lower - 'a' + 10;
    return -1;
}

} // namespace

std::vector<uint8_t> VectorRecord::bytes(const std::string& key) const
{
    const std::string hex = text(key);
    // An empty value passes and yields no bytes; "0b0b", for example, gives 11 and 11.
    if (hex.size() % 2 != 0)
        throw std::runtime_error(file + ":" + std::to_string(line) + ": odd hex length in " + key);
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int high = hexValue(hex[i]);
        const int low = hexValue(hex[i + 1]);
        if (high < 0 || low < 0)
            throw std::runtime_error(file + ":" + std::to_string(line) + ": not hex in " + key);
        out.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    return out;
}

std::string VectorRecord::text(const std::string& key) const
{
    const auto it = fields.find(key);
    if (it == fields.end())
        throw std::runtime_error(file + ":" + std::to_string(line) + ": missing field " + key);
    return it->second;
}

std::string VectorRecord::name() const
{
    std::string stem = std::filesystem::path(file).stem().string() + "_line" + std::to_string(line);
    std::replace_if(stem.begin(), stem.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    return stem;
}

std::vector<VectorRecord> readVectorFile(const std::filesystem::path& path)
{
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("cannot open vector file " + path.string());
    std::vector<VectorRecord> records;
    std::string section;
    VectorRecord current;
    // A record is stored only when it has fields, so runs of blank lines and section headers
    // produce no empty records.
    const auto flush = [&] {
        if (!current.fields.empty())
            records.push_back(current);
        current = VectorRecord{};
    };
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string line = trim(raw);
        if (line.empty()) {
            flush();
            continue;
        }
        // Comment lines neither add fields nor end the current record.
        if (line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            flush();
            section = line.substr(1, line.size() - 2);
            continue;
        }
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": expected Key = Value");
        // The first field of a record fixes its file, line and section.
        if (current.fields.empty()) {
            current.file = path.filename().string();
            current.line = number;
            current.section = section;
        }
        // Only the first '=' splits the line, so values may contain '='; a repeated key keeps its
        // last value.
        current.fields[trim(line.substr(0, equals))] = trim(line.substr(equals + 1));
    }
    flush();
    return records;
}

std::vector<VectorRecord> readVectorFolder(const std::filesystem::path& folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".vec")
            files.push_back(entry.path());
    // Sorting gives a fixed order, since directory_iterator lists entries in no particular order;
    // subfolders are not searched.
    std::sort(files.begin(), files.end());
    std::vector<VectorRecord> records;
    for (const auto& file : files) {
        auto more = readVectorFile(file);
        records.insert(records.end(), more.begin(), more.end());
    }
    return records;
}

} // namespace TestSupport

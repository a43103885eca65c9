#pragma once

// One fuzz target's seed corpus as the seed writers fill it: <root>/<target>/<name>.

#include "fuzz_support.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace Fuzz {

class Corpus {
public:
    Corpus(std::filesystem::path root, const std::string& target)
        : m_folder(std::move(root) / target)
    {
        std::filesystem::create_directories(m_folder);
    }

    void add(const std::string& name, const Bytes& input)
    {
        std::ofstream file(m_folder / name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(input.data()), static_cast<std::streamsize>(input.size()));
        if (!file)
            throw std::runtime_error("cannot write seed " + (m_folder / name).string());
    }

private:
    std::filesystem::path m_folder;
};

// The seed corpora of the program's readers (app_seed_writer.cpp).
void writeAppSeeds(const std::filesystem::path& root);

} // namespace Fuzz

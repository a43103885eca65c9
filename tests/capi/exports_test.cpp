// What libvexa.so exports: its class interface, every function of the two public C headers
// (the list that hosts were built against is host/exported_functions.txt, their types are in
// host/abi_pointers.c) and no other C name, so that the library's own codecs
// (plix_PacketCountGet, tavo_RequestInit, safecom_..., datastream_..., buffer_...) are not
// reachable under the interface's prefixes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// The defined dynamic symbols of a shared library, as nm lists them.
std::set<std::string> exportedNames(const std::string& library)
{
    std::set<std::string> names;
    FILE* nm = popen(("nm -D --defined-only '" + library + "'").c_str(), "r");
    if (nm == nullptr)
        return names;
    char line[4096];
    while (std::fgets(line, sizeof line, nm) != nullptr) {
        std::istringstream fields(line);
        std::string address, kind, name;
        if (fields >> address >> kind >> name)
            names.insert(name);
    }
    pclose(nm);
    return names;
}

// The functions a C header declares: comments removed, every "<prefix>_name(".
std::set<std::string> declaredFunctions(const std::string& header)
{
    std::ifstream in(header);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    text = std::regex_replace(text, std::regex(R"(/\*[\s\S]*?\*/)"), " ");
    std::set<std::string> names;
    const std::regex declaration(R"(\b((vexa|plix|tavo|zek)_[A-Za-z0-9_]+)\s*\()");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

// One name per line.
std::set<std::string> listedFunctions(const std::string& file)
{
    std::ifstream in(file);
    std::set<std::string> names;
    std::string name;
    while (in >> name)
        names.insert(name);
    return names;
}

} // namespace

TEST(CapiExports, OnlyTheInterfaceFunctionsAndTheClassInterfaceAreExported)
{
    const std::set<std::string> exported = exportedNames(VEXALIB_FILE);
    ASSERT_FALSE(exported.empty()) << "nm found nothing in " << VEXALIB_FILE;

    std::set<std::string> declared = declaredFunctions(VEXA_HEADER);
    const std::set<std::string> zek = declaredFunctions(ZEK_HEADER);
    EXPECT_EQ(declared.size(), 88u);
    EXPECT_EQ(std::count_if(declared.begin(), declared.end(), [](const std::string& n) { return n.rfind("vexa_", 0) == 0; }),
              77);
    EXPECT_EQ(std::count_if(declared.begin(), declared.end(), [](const std::string& n) { return n.rfind("plix_", 0) == 0; }),
              8);
    EXPECT_EQ(std::count_if(declared.begin(), declared.end(), [](const std::string& n) { return n.rfind("tavo_", 0) == 0; }),
              3);
    EXPECT_EQ(zek.size(), 18u);
    declared.insert(zek.begin(), zek.end());

    std::set<std::string> exportedC;
    size_t cxx = 0;
    for (const std::string& name : exported) {
        if (name.rfind("_Z", 0) == 0)
            ++cxx;
        else if (name != "__bss_start" && name != "_edata" && name != "_end" && name != "_init" && name != "_fini")
            exportedC.insert(name);
    }
    EXPECT_EQ(exportedC, declared);
    // The list that hosts were built against.
    EXPECT_EQ(exportedC, listedFunctions(KIVO_ABI_LIST));
    for (const char* internal : {"plix_PacketCountGet", "plix_SplitSizeGet", "tavo_RequestInit", "tavo_CrcCalculate",
                                 "safecom_Crc32Block", "datastream_ReadU8", "buffer_Init", "ble_PacketCreate",
                                 "crc16_modbus", "zek_MessageCreate"})
        EXPECT_EQ(exported.count(internal), 0u) << internal;

    // The class interface stays.
    EXPECT_GT(cxx, 1000u);
    EXPECT_EQ(exported.count("_ZN4Vexa10TavoClient5loginEv"), 1u);
    EXPECT_EQ(exported.count("_ZN4Vexa4Capi12SessionState7processEv"), 1u);
}

TEST(CapiExports, EveryFunctionHasTheTypeHostsWereBuiltAgainst)
{
    // C99 with every warning an error: a pointer of another type than the header declares
    // does not compile.
    const std::filesystem::path header(VEXA_HEADER);
    const std::filesystem::path zek(ZEK_HEADER);
    const std::filesystem::path object = std::filesystem::temp_directory_path() /
                                         ("abi_pointers_" + std::to_string(::getpid()) + ".o");
    const std::string command = std::string("'") + KIVO_C_COMPILER + "' -std=c99 -Wall -Wextra -Werror -pedantic -I'" +
                                header.parent_path().string() + "' -I'" + zek.parent_path().string() + "' -c '" +
                                KIVO_ABI_SOURCE + "' -o '" + object.string() + "' 2>&1";
    std::string output;
    FILE* compiler = popen(command.c_str(), "r");
    ASSERT_NE(compiler, nullptr);
    char line[4096];
    while (std::fgets(line, sizeof line, compiler) != nullptr)
        output += line;
    EXPECT_EQ(pclose(compiler), 0) << output;
    std::filesystem::remove(object);
}

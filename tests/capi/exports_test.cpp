// What libvexa.so exports: its class interface, every function of the two public C headers
// and no other C name, so that the library's own codecs (plix_PacketCountGet,
// tavo_RequestInit, safecom_..., datastream_..., buffer_...) are not reachable under the
// interface's prefixes.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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
    const std::regex declaration(R"(\b((vexa|zek)_[A-Za-z_]+)\s*\()");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), declaration); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

} // namespace

TEST(CapiExports, OnlyTheInterfaceFunctionsAndTheClassInterfaceAreExported)
{
    const std::set<std::string> exported = exportedNames(VEXALIB_FILE);
    ASSERT_FALSE(exported.empty()) << "nm found nothing in " << VEXALIB_FILE;

    std::set<std::string> declared = declaredFunctions(VEXA_HEADER);
    const std::set<std::string> zek = declaredFunctions(ZEK_HEADER);
    EXPECT_EQ(declared.size(), 25u);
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
    for (const char* internal : {"plix_PacketCountGet", "tavo_RequestInit", "safecom_Crc32Block", "datastream_ReadU8",
                                 "buffer_Init", "ble_PacketCreate", "crc16_modbus", "zek_MessageCreate"})
        EXPECT_EQ(exported.count(internal), 0u) << internal;

    // The class interface stays.
    EXPECT_GT(cxx, 1000u);
    EXPECT_EQ(exported.count("_ZN4Vexa10TavoClient5loginEv"), 1u);
    EXPECT_EQ(exported.count("_ZN4Vexa4Capi12SessionState7processEv"), 1u);
}

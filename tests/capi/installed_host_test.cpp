// The flat C interface as a host program gets it: `cmake --install` lays out the library,
// its two C headers and vexa.pc; a C99 program is compiled against that tree with nothing
// but "pkg-config --cflags --libs vexa", -Wall -Wextra -Werror -pedantic, and runs with the
// USB stand-in preloaded in front of a simulated monitor of this run's test PKI. The
// simulator writes down what it saw.

#include "capi_rig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace {

struct HostRun {
    int status = -1;
    std::string output;
};

// Runs a shell command line; its exit status and everything it wrote.
HostRun runCommand(const std::string& command, const std::filesystem::path& outputFile)
{
    HostRun run;
    const int status = std::system((command + " >'" + outputFile.string() + "' 2>&1").c_str());
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(outputFile);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return run;
}

std::string quoted(const std::string& text)
{
    return "'" + text + "'";
}

// The simulator's "<name> <count>" lines.
std::map<std::string, uint64_t> simulatorState(const std::filesystem::path& file)
{
    std::map<std::string, uint64_t> state;
    std::ifstream in(file);
    std::string name;
    uint64_t count = 0;
    while (in >> name >> count)
        state[name] = count;
    return state;
}

class InstalledHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        root = dir.path().toStdString();
        prefix = root / "prefix";
        const HostRun install = runCommand(quoted(KIVO_CMAKE_COMMAND) + " --install " + quoted(KIVO_BUILD_DIR) +
                                               " --prefix " + quoted(prefix.string()) + " --component vexa",
                                           root / "install.log");
        ASSERT_EQ(install.status, 0) << install.output;
    }

    // pkg-config's flags for the installed tree.
    std::string packageFlags()
    {
        const HostRun flags = runCommand("PKG_CONFIG_PATH=" + quoted((prefix / KIVO_INSTALL_LIBDIR / "pkgconfig").string()) +
                                             " pkg-config --cflags --libs vexa",
                                         root / "pkg-config.log");
        EXPECT_EQ(flags.status, 0) << flags.output;
        std::string text = flags.output;
        while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
            text.pop_back();
        return text;
    }

    HostRun runHost(const std::string& profileName, const std::string& mode)
    {
        const auto profile = Sim::UsbStandIn::profileNamed(profileName);
        const std::filesystem::path tool = root / "tool";
        std::ostringstream command;
        command << "env LD_PRELOAD=" << quoted(KIVO_USB_STANDIN) << " LD_LIBRARY_PATH="
                << quoted((prefix / KIVO_INSTALL_LIBDIR).string()) << " KIVO_USB_SIM_PKI=" << quoted((root / "pki").string())
                << " KIVO_USB_SIM_PROFILE=" << profileName << " KIVO_USB_SIM_ACCOUNT=" << quoted("tech:" + password)
                << " KIVO_USB_SIM_ADMIN=" << quoted("admin:" + adminPassword)
                << " KIVO_USB_SIM_STATE=" << quoted(state.string()) << " " << quoted((root / "vexa_host").string())
                << " " << quoted(tool.string()) << " tech " << quoted(password) << " " << profile->deviceTypeCode << " "
                << profile->deviceStatus << " " << quoted(profile->bluetoothName) << " " << mode;
        if (mode == "objects")
            command << " admin " << quoted(adminPassword);
        return runCommand(command.str(), root / ("host-" + mode + ".log"));
    }

    QTemporaryDir dir;
    std::filesystem::path root;
    std::filesystem::path prefix;
    std::filesystem::path state;
    const std::string password = "host-password-7";
    const std::string adminPassword = "host-admin-password-3";
};

} // namespace

TEST_F(InstalledHost, AC99HostScansConnectsLogsInAndDisconnects)
{
    for (const char* file : {"libvexa.so", "libvexa.so.1", "pkgconfig/vexa.pc"})
        EXPECT_TRUE(std::filesystem::exists(prefix / KIVO_INSTALL_LIBDIR / file)) << file;
    for (const char* file : {"vexa/vexa.h", "vexa/zek_secure_client.h"})
        EXPECT_TRUE(std::filesystem::exists(prefix / KIVO_INSTALL_INCLUDEDIR / file)) << file;

    const HostRun compile = runCommand(quoted(KIVO_C_COMPILER) + " -std=c99 -Wall -Wextra -Werror -pedantic " +
                                           KIVO_HOST_SANITIZER_FLAGS + " " + quoted(KIVO_HOST_SOURCE) + " -o " +
                                           quoted((root / "vexa_host").string()) + " " + packageFlags(),
                                       root / "compile.log");
    ASSERT_EQ(compile.status, 0) << compile.output;

    CapiRig::pki().writeFolder(root / "pki");
    CapiRig::pki().writeCertificateFolder(root / "tool");

    // The whole journey, on a profile other than the default, ending with vexa_disconnect.
    state = root / "journey.state";
    const HostRun journey = runHost("second-flame-monitor", "disconnect");
    EXPECT_EQ(journey.status, 0) << journey.output;
    const auto seen = simulatorState(state);
    EXPECT_EQ(seen.at("handshakes"), 1u);
    EXPECT_EQ(seen.at("logins"), 1u);
    EXPECT_EQ(seen.at("close-messages"), 1u);
    EXPECT_EQ(seen.at("failed-attempts"), 0u);

    // Objects, security settings and the initial password, as an administrator and as the
    // first user.
    state = root / "objects.state";
    const HostRun objects = runHost("flame-monitor", "objects");
    EXPECT_EQ(objects.status, 0) << objects.output;
    EXPECT_EQ(objects.output.find("Sanitizer"), std::string::npos) << objects.output;
    EXPECT_EQ(simulatorState(state).at("logins"), 3u);

    // Exiting while still connected: clean, without a sanitizer's report, and the session
    // released at unload still closes itself on the device.
    state = root / "stay.state";
    const HostRun stay = runHost("flame-monitor", "stay-connected");
    EXPECT_EQ(stay.status, 0) << stay.output;
    EXPECT_EQ(stay.output.find("Sanitizer"), std::string::npos) << stay.output;
    EXPECT_EQ(stay.output.find("Exception"), std::string::npos) << stay.output;
    const auto stayed = simulatorState(state);
    EXPECT_EQ(stayed.at("logins"), 1u);
    EXPECT_EQ(stayed.at("close-messages"), 1u);
}

// What the flat C interface adds to the class calls it wraps: a session connected and logged
// in (and logged out again), and a device-status read, each once through the C functions and
// once through the classes, against the same simulated flame monitor on the USB stand-in's
// bus. Both sides run the whole stack and the device's real cryptography.

#include "capi/session_state.h"
#include "capi/vexa.h"
#include "link/data_stream.h"
#include "objects/data_map.h"
#include "objects/interface_scanner.h"
#include "objects/safety_gateway.h"
#include "objects/safety_master.h"
#include "sim/usb_standin.h"

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr const char* BenchPassword = "bench-password";

// The quiet device, its tool folder and the connection a scan found, made once.
struct Bench {
    Bench()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        pki.writeCertificateFolder(folder());
        monitor = Sim::UsbStandIn::plugMonitor(pki).monitor;
        monitor->loginServer->addAccount(Sim::Account::user("tech", Sim::RoleBits::Technician).withPassword(BenchPassword));
        if (vexa_scanStartUSB() == 1 && vexa_scanNext() == 0)
            connection = Vexa::Capi::SessionState::process().scannedConnections().front();
    }

    std::string folder() const { return dir.filePath(QStringLiteral("tool")).toStdString(); }

    TestPki::Pki pki = TestPki::Pki::generate();
    QTemporaryDir dir;
    std::shared_ptr<Sim::SecureFlameMonitor> monitor;
    std::shared_ptr<Vexa::Connection> connection;
};

Bench& bench()
{
    static Bench instance;
    return instance;
}

bool flatConnectAndLogIn(const std::string& folder)
{
    return vexa_connect(0, 0) == 1 && vexa_loadCertficatesFromPath(0, folder.c_str()) == 1 &&
           vexa_loadPrivateKeyFromPath(0, folder.c_str()) == 1 && vexa_login(0, "tech", BenchPassword) == VEXA_LOGIN_SUCCEEDED;
}

// The session as a C++ host builds it from the classes.
std::shared_ptr<SafetyMaster> classConnectAndLogIn(const std::shared_ptr<Vexa::Connection>& connection,
                                                  const std::string& folder)
{
    auto client = std::make_shared<Vexa::TavoClient>();
    auto master = std::make_shared<SafetyMaster>(std::make_shared<SafetyGateway>(client, Vexa::DataMap::create()));
    if (!client->init(connection).ok())
        return nullptr;
    SafetyMaster::initModules();
    if (!client->certStore().loadCertsFromDirectory(folder) || !client->certStore().loadKeysFromDirectory(folder))
        return nullptr;
    client->authentication()->onAccountRequested(
        [] { return std::optional<Vexa::Authenticator::AccountId>(std::string("tech")); });
    client->authentication()->onPasswordRequested([] { return std::optional<std::string>(BenchPassword); });
    return client->login() == LoginResult::Succeeded ? master : nullptr;
}

} // namespace

static void BM_FlatConnectAndLogin(benchmark::State& state)
{
    const std::string folder = bench().folder();
    for (auto _ : state) {
        if (!flatConnectAndLogIn(folder)) {
            state.SkipWithError("connect or login failed");
            break;
        }
        vexa_disconnect(0);
    }
}
BENCHMARK(BM_FlatConnectAndLogin)->Unit(benchmark::kMillisecond);

static void BM_ClassConnectAndLogin(benchmark::State& state)
{
    const std::string folder = bench().folder();
    for (auto _ : state) {
        const auto master = classConnectAndLogIn(bench().connection, folder);
        if (!master) {
            state.SkipWithError("connect or login failed");
            break;
        }
        master->tavoClient()->logout();
    }
}
BENCHMARK(BM_ClassConnectAndLogin)->Unit(benchmark::kMillisecond);

static void BM_FlatDeviceStatus(benchmark::State& state)
{
    if (!flatConnectAndLogIn(bench().folder())) {
        state.SkipWithError("connect or login failed");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(vexa_connectedDeviceStatus(0));
    vexa_disconnect(0);
}
BENCHMARK(BM_FlatDeviceStatus)->Unit(benchmark::kMicrosecond);

static void BM_ClassDeviceStatus(benchmark::State& state)
{
    const auto master = classConnectAndLogIn(bench().connection, bench().folder());
    if (!master) {
        state.SkipWithError("connect or login failed");
        return;
    }
    for (auto _ : state) {
        const Vexa::NetworkObjectList objects = master->tavoClient()->identifyDevice();
        uint32_t status = 0;
        if (objects.has(276)) {
            DataStream stream(objects.get(276)->data());
            stream >> status;
        }
        benchmark::DoNotOptimize(status);
    }
    master->tavoClient()->logout();
}
BENCHMARK(BM_ClassDeviceStatus)->Unit(benchmark::kMicrosecond);

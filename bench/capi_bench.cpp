// What the flat C interface adds to the class calls it wraps: a session connected and logged
// in (and logged out again), a device-status read, a raw object read, a safety-parameter read
// and a user's roles, each once through the C functions and once through the classes, against
// the same simulated flame monitor (with its user database and safety gateway) on the USB
// stand-in's bus. Both sides run the whole stack and the device's real cryptography.

#include "capi/session_state.h"
#include "capi/vexa.h"
#include "link/data_stream.h"
#include "objects/data_map.h"
#include "objects/interface_scanner.h"
#include "objects/safety_gateway.h"
#include "objects/safety_master.h"
#include "services/user_manager.h"
#include "sim/safety_gateway_device.h"
#include "sim/usb_standin.h"
#include "sim/user_database.h"

#include <QLoggingCategory>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

namespace {

// The one password given to both simulated accounts, so the account name passed at login is what
// selects the roles.
constexpr const char* BenchPassword = "bench-password";

// The quiet device, its tool folder and the connection a scan found, made once.
struct Bench {
    // Members are initialised before this body runs, so pki and dir already exist when the
    // certificate folder is written. The monitor is plugged with the same pki, so the tool keys in
    // that folder match what the device checks.
    Bench()
    {
        // Turns off debug output of the default category, so the stack's debug messages are not
        // written during the measured calls.
        QLoggingCategory::setFilterRules(QStringLiteral("default.debug=false"));
        pki.writeCertificateFolder(folder());
        monitor = Sim::UsbStandIn::plugMonitor(pki).monitor;
        // The parameter, safety-parameter and user-role benchmarks log in as "admin"; the status
        // and connect benchmarks log in as "tech".
        monitor->loginServer->addAccount(Sim::Account::user("tech", Sim::RoleBits::Technician).withPassword(BenchPassword));
        monitor->loginServer->addAccount(
            Sim::Account::user("admin", Sim::RoleBits::Manufacturer | Sim::RoleBits::SecurityAdmin).withPassword(BenchPassword));
        users->attachTo(monitor->objectServer);
        // User slot 1 is the one both user-role benchmarks read; it holds the Operator role.
        users->setUser(1, Sim::UserDatabase::User::named("Operator", Sim::RoleBits::Operator));
        // The gateway's configured safety tag is what both safety benchmarks later pass to their
        // safety init.
        safety->attachTo(*monitor->objectServer);
        // The first scanned connection is kept only when the scan starts with 1 and the first step
        // returns 0. Otherwise connection stays empty, and the class benchmarks hand that empty
        // pointer to client init.
        if (vexa_scanStartUSB() == 1 && vexa_scanNext() == 0)
            connection = Vexa::Capi::SessionState::process().scannedConnections().front();
    }

    // Built from dir on every call, so it names the same "tool" subfolder the constructor wrote
    // the certificates into.
    std::string folder() const { return dir.filePath(QStringLiteral("tool")).toStdString(); }

    TestPki::Pki pki = TestPki::Pki::generate();
    QTemporaryDir dir;
    std::shared_ptr<Sim::SecureFlameMonitor> monitor;
    std::shared_ptr<Vexa::Connection> connection;
    std::shared_ptr<Sim::UserDatabase> users = std::make_shared<Sim::UserDatabase>();
    std::shared_ptr<Sim::SafetyGatewayDevice> safety = std::make_shared<Sim::SafetyGatewayDevice>();
};

// A function-local static, built on the first call. Every benchmark calls it before its timed
// loop, so device setup, scan and key generation are never timed.
Bench& bench()
{
    static Bench instance;
    return instance;
}

// Each C call is checked against its own success value (1, or VEXA_LOGIN_SUCCEEDED for the login).
// Because && stops at the first failure, a false result does not say which step failed.
// Certificates and private key come from the same folder.
bool flatConnectAndLogIn(const std::string& folder, const char* user = "tech")
{
    return vexa_connect(0, 0) == 1 && vexa_loadCertficatesFromPath(0, folder.c_str()) == 1 &&
           vexa_loadPrivateKeyFromPath(0, folder.c_str()) == 1 && vexa_login(0, user, BenchPassword) == VEXA_LOGIN_SUCCEEDED;
}

// The session as a C++ host builds it from the classes.
std::shared_ptr<SafetyMaster> classConnectAndLogIn(const std::shared_ptr<Vexa::Connection>& connection,
                                                  const std::string& folder, std::string user = "tech")
{
    auto client = std::make_shared<Vexa::TavoClient>();
    // The master holds the gateway, which holds the client and a new data map. Returning the
    // master keeps the client reachable through tavoClient().
    auto master = std::make_shared<SafetyMaster>(std::make_shared<SafetyGateway>(client, Vexa::DataMap::create()));
    if (!client->init(connection).ok())
        return nullptr;
    // Called on every session build, after the client is initialised and before the certificates
    // are loaded.
    SafetyMaster::initModules();
    if (!client->certStore().loadCertsFromDirectory(folder) || !client->certStore().loadKeysFromDirectory(folder))
        return nullptr;
    // The account and password are not passed to login(); they are answered through these
    // callbacks when the login asks for them.
    client->authentication()->onAccountRequested(
        [user] { return std::optional<Vexa::Authenticator::AccountId>(user); });
    client->authentication()->onPasswordRequested([] { return std::optional<std::string>(BenchPassword); });
    return client->login() == LoginResult::Succeeded ? master : nullptr;
}

} // namespace

static void BM_FlatConnectAndLogin(benchmark::State& state)
{
    const std::string folder = bench().folder();
    // Each iteration times a full connect, certificate and key load, login and disconnect. The
    // first failure marks the benchmark skipped and leaves the loop.
    for (auto _ : state) {
        if (!flatConnectAndLogIn(folder)) {
            state.SkipWithError("connect or login failed");
            break;
        }
        // The disconnect is inside the timed loop, so its cost is counted and the next
        // vexa_connect starts without an open session.
        vexa_disconnect(0);
    }
}
BENCHMARK(BM_FlatConnectAndLogin)->Unit(benchmark::kMillisecond);

static void BM_ClassConnectAndLogin(benchmark::State& state)
{
    const std::string folder = bench().folder();
    for (auto _ : state) {
        // Every iteration builds a new client, gateway and master over the one scanned connection,
        // and ends with a logout inside the timed loop.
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
    // The login happens once, before the loop, so only the status call is timed; the session is
    // disconnected afterwards.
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
        // The class-side counterpart reads the identification list and decodes object 276 as a
        // uint32. If the list lacks that object, status stays 0.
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

// The safety parameter both sides read: FFDT of range A.
const uint16_t BenchSafetyAddress = vexa_getSafetyParameterId(7, 1);
// Used both as the buffer length and as the size passed with each read.
constexpr uint8_t BenchSafetySize = 2;

static void BM_FlatReadParameter(benchmark::State& state)
{
    if (!flatConnectAndLogIn(bench().folder(), "admin")) {
        state.SkipWithError("connect or login failed");
        return;
    }
    uint8_t value[2]{};
    for (auto _ : state)
        benchmark::DoNotOptimize(vexa_readParameter(0, 6502, value, 2));
    vexa_disconnect(0);
}
BENCHMARK(BM_FlatReadParameter)->Unit(benchmark::kMicrosecond);

static void BM_ClassReadParameter(benchmark::State& state)
{
    const auto master = classConnectAndLogIn(bench().connection, bench().folder(), "admin");
    if (!master) {
        state.SkipWithError("connect or login failed");
        return;
    }
    uint8_t value[2]{};
    for (auto _ : state) {
        // A new object on each pass, so its creation is timed along with the read. The value is
        // copied only when the read succeeds and exactly 2 bytes come back; otherwise value keeps
        // its earlier contents.
        const auto object = Vexa::NetworkObject::Create(6502, 2);
        if (master->tavoClient()->read({object}).ok() && object->data().size() == 2)
            std::memcpy(value, object->data().data(), 2);
        benchmark::DoNotOptimize(value);
    }
    master->tavoClient()->logout();
}
BENCHMARK(BM_ClassReadParameter)->Unit(benchmark::kMicrosecond);

static void BM_FlatReadSafetyParameter(benchmark::State& state)
{
    // Safety init needs the logged-in session. Thanks to ||, it is not attempted when the login
    // already failed.
    if (!flatConnectAndLogIn(bench().folder(), "admin") ||
        vexa_safetyInit(0, bench().safety->config().identity.safetyTag) != 1) {
        state.SkipWithError("connect, login or safety init failed");
        return;
    }
    uint8_t value[BenchSafetySize]{};
    for (auto _ : state)
        benchmark::DoNotOptimize(vexa_readSafetyParameter(0, BenchSafetyAddress, value, BenchSafetySize));
    vexa_disconnect(0);
}
BENCHMARK(BM_FlatReadSafetyParameter)->Unit(benchmark::kMicrosecond);

static void BM_ClassReadSafetyParameter(benchmark::State& state)
{
    const auto master = classConnectAndLogIn(bench().connection, bench().folder(), "admin");
    // Zero-initialised, with only the safety tag set, matching the flat side, which passes only
    // the tag.
    safecom_id_t id{};
    id.safetyTag = bench().safety->config().identity.safetyTag;
    if (!master || !master->init(id).ok()) {
        state.SkipWithError("connect, login or safety init failed");
        return;
    }
    uint8_t value[BenchSafetySize]{};
    for (auto _ : state) {
        // A new parameter is made per iteration. The value is copied only after a successful read.
        SafetyParameter parameter(SafetyParameter::Id{BenchSafetyAddress, BenchSafetySize});
        if (master->read(parameter).ok())
            std::memcpy(value, parameter.data().data(), BenchSafetySize);
        benchmark::DoNotOptimize(value);
    }
    master->tavoClient()->logout();
}
BENCHMARK(BM_ClassReadSafetyParameter)->Unit(benchmark::kMicrosecond);

static void BM_FlatGetUserRoles(benchmark::State& state)
{
    if (!flatConnectAndLogIn(bench().folder(), "admin")) {
        state.SkipWithError("connect or login failed");
        return;
    }
    // User 1 is the Operator account added in Bench.
    for (auto _ : state)
        benchmark::DoNotOptimize(vexa_getUserRoles(0, 1));
    vexa_disconnect(0);
}
BENCHMARK(BM_FlatGetUserRoles)->Unit(benchmark::kMicrosecond);

static void BM_ClassGetUserRoles(benchmark::State& state)
{
    const auto master = classConnectAndLogIn(bench().connection, bench().folder(), "admin");
    if (!master) {
        state.SkipWithError("connect or login failed");
        return;
    }
    for (auto _ : state) {
        // The manager is built inside the loop, so its construction is timed. A missing account
        // yields 0.
        UserManager manager(master->tavoClient(), master->dataMap());
        const auto account = manager.userAccount(1);
        benchmark::DoNotOptimize(account ? account->roles.toInt() : 0u);
    }
    master->tavoClient()->logout();
}
BENCHMARK(BM_ClassGetUserRoles)->Unit(benchmark::kMicrosecond);

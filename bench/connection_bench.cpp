// Connecting to the simulated flame monitor over the in-process transport: the connection
// worker's whole connect sequence with a password login, and its three parts on their own
// (the session handshake, the login on a secured link, the reads of the device facts).

#include "session/connected_device_info.h"
#include "session/connection/connection_worker.h"

#include "link/connection.h"
#include "objects/tavo_client.h"

#include "sim/login_server.h"
#include "sim/secure_session_rig.h"
#include "support/test_pki.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

const TestPki::Pki& connectionBenchPki()
{
    static const TestPki::Pki pki = TestPki::Pki::generate();
    return pki;
}

// A simulated device with the technician "tech"/"pw", and a connection that asks for a
// secured session.
struct ConnectionBenchDevice {
    ConnectionBenchDevice()
        : rig(connectionBenchPki())
    {
        rig.loginServer->addAccount(
            Sim::Account::user("tech", Sim::RoleBits::Technician | Sim::RoleBits::Usb).withPassword("pw"));
        connection->setSecureCom(true);
    }

    // A client on the device's link with the tool's certificates and the password answers.
    std::shared_ptr<Vexa::TavoClient> openClient()
    {
        auto client = std::make_shared<Vexa::TavoClient>();
        if (!client->init(connection, rig.transport).ok())
            throw std::runtime_error("the simulated link did not open");
        Sim::loadToolCertificates(client->certStore(), connectionBenchPki());
        auto authenticator = client->authentication();
        authenticator->onAccountRequested([] { return std::optional<Vexa::Authenticator::AccountId>(std::string("tech")); });
        authenticator->onPasswordRequested([] { return std::optional<std::string>("pw"); });
        return client;
    }

    Sim::SecureSessionRig rig;
    std::shared_ptr<Vexa::Connection> connection = std::make_shared<Vexa::Connection>(Vexa::Connection::Type::USB, "sim");
};

void BM_ConnectionStartWithPasswordLogin(benchmark::State& state)
{
    ConnectionBenchDevice device;
    for (auto _ : state) {
        ConnectionWorker worker;
        worker.setConnection(device.connection);
        worker.setTransportFactory([transport = device.rig.transport](const Vexa::Connection&) { return transport; });
        worker.setCertificateLoader([](CertificateStore& store) { Sim::loadToolCertificates(store, connectionBenchPki()); });
        worker.setDeviceIdLookup([](std::string_view, uint64_t) { return std::nullopt; });
        worker.setPairingCodeStore(std::make_shared<MemoryPairingCodeStore>());
        QObject::connect(&worker, &ConnectionWorker::accountIdRequested, &worker,
                         [](PromiseRef<Vexa::Authenticator::AccountId> ref) { ref.setValue(std::string("tech")); });
        QObject::connect(&worker, &ConnectionWorker::passwordRequested, &worker,
                         [](PromiseRef<std::string> ref) { ref.setValue("pw"); });
        bool connected = false;
        QObject::connect(&worker, &ConnectionWorker::finished, &worker, [&connected](bool ok) { connected = ok; });
        worker.start();
        if (!connected)
            state.SkipWithError("start did not connect");
        worker.client()->logout();
    }
}
BENCHMARK(BM_ConnectionStartWithPasswordLogin)->Unit(benchmark::kMillisecond);

// The handshake alone: a login that names no account builds the session and ends.
void BM_ConnectionHandshake(benchmark::State& state)
{
    ConnectionBenchDevice device;
    for (auto _ : state) {
        auto client = device.openClient();
        client->authentication()->onAccountRequested([] { return std::nullopt; });
        client->login();
        if (!client->isSecure())
            state.SkipWithError("no secured session");
        client->logout();
    }
}
BENCHMARK(BM_ConnectionHandshake)->Unit(benchmark::kMillisecond);

// The password login on a link that is already secured.
void BM_ConnectionPasswordLogin(benchmark::State& state)
{
    ConnectionBenchDevice device;
    auto client = device.openClient();
    client->login();
    for (auto _ : state) {
        if (client->login() != LoginResult::Succeeded)
            state.SkipWithError("login refused");
    }
    client->logout();
}
BENCHMARK(BM_ConnectionPasswordLogin)->Unit(benchmark::kMillisecond);

// Identification, device facts and roles, read through the secured session.
void BM_ConnectionDeviceFactReads(benchmark::State& state)
{
    ConnectionBenchDevice device;
    auto client = device.openClient();
    client->login();
    const DeviceFactsReader reader(client);
    for (auto _ : state) {
        ConnectedDeviceInfo info;
        if (!reader.read(info))
            state.SkipWithError("the facts could not be read");
        benchmark::DoNotOptimize(info);
    }
    client->logout();
}
BENCHMARK(BM_ConnectionDeviceFactReads)->Unit(benchmark::kMillisecond);

} // namespace

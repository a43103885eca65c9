// Pairing codes: in memory, in the system keyring, and out of the settings file of earlier
// versions. The keyring tests need a Secret Service; pairing_keyring_check.sh starts one
// (gnome-keyring inside dbus-run-session) and checks from outside what they left behind.

#include "session/connection/pairing_code_store.h"

#include <QFile>
#include <QSettings>
#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

namespace PairingCodeStoreTest {

bool keyringRun() { return std::getenv("KIVO_KEYRING_TEST") != nullptr; }

// Writes the settings file's path where the check script finds it.
void reportSettingsFile()
{
    if (const char* report = std::getenv("KIVO_KEYRING_REPORT")) {
        QFile file(QString::fromLocal8Bit(report));
        if (file.open(QIODevice::WriteOnly))
            file.write(QFile::encodeName(QSettings().fileName()));
    }
}

TEST(PairingCodes, MemoryStoreKeepsOneCodePerDevice)
{
    MemoryPairingCodeStore store;
    EXPECT_FALSE(store.load("a"));
    store.store("a", 1);
    store.store("b", 18446744073709551615u);
    store.store("a", 2);
    EXPECT_EQ(store.load("a"), 2u);
    EXPECT_EQ(store.load("b"), 18446744073709551615u);
    store.remove("a");
    EXPECT_FALSE(store.load("a"));
    EXPECT_EQ(store.load("b"), 18446744073709551615u);
}

// Without a keyring, codes live in memory for the run and never reach the settings file; a
// code of an earlier version stays in the file (removing it would unpair the device).
TEST(PairingCodes, WithoutKeyringCodesStayInMemory)
{
    if (keyringRun())
        GTEST_SKIP() << "a keyring is running";
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kivo-no-bus");
    QSettings().remove(QLatin1String(KeyringPairingCodeStore::SettingsGroup));
    QSettings().setValue(QStringLiteral("PairingKeys/old device"), QStringLiteral("4711"));

    KeyringPairingCodeStore store;
    EXPECT_TRUE(store.store("new device", 1234567890123u));
    EXPECT_FALSE(store.usesKeyring());
    EXPECT_EQ(store.load("new device"), 1234567890123u);
    EXPECT_EQ(store.load("old device"), 4711u);
    QSettings settings;
    EXPECT_FALSE(settings.contains(QStringLiteral("PairingKeys/new device")));
    EXPECT_TRUE(settings.contains(QStringLiteral("PairingKeys/old device")));

    store.remove("old device");
    EXPECT_FALSE(store.load("old device"));
    EXPECT_FALSE(QSettings().contains(QStringLiteral("PairingKeys/old device")));
}

// With a Secret Service: a code goes into the keyring, a code of the settings file moves there
// and leaves the file, and another thread reads them back.
TEST(PairingKeyring, CodesLiveInTheKeyring)
{
    if (!keyringRun())
        GTEST_SKIP() << "needs the Secret Service that pairing_keyring_check.sh starts";
    QSettings().setValue(QStringLiteral("PairingKeys/sim-device-2"), QStringLiteral("987654321"));
    QSettings().sync();

    KeyringPairingCodeStore store;
    ASSERT_TRUE(store.store("sim-device-1", 1234567890123u));
    ASSERT_TRUE(store.usesKeyring());
    std::optional<uint64_t> first;
    std::optional<uint64_t> second;
    std::thread reader([&] {
        first = store.load("sim-device-1");
        second = store.load("sim-device-2");
    });
    reader.join();
    EXPECT_EQ(first, 1234567890123u);
    EXPECT_EQ(second, 987654321u);
    EXPECT_TRUE(store.usesKeyring());
    EXPECT_FALSE(QSettings().contains(QStringLiteral("PairingKeys/sim-device-2")));

    store.store("sim-device-3", 5);
    store.remove("sim-device-3");
    EXPECT_FALSE(store.load("sim-device-3"));
    reportSettingsFile();
}

} // namespace PairingCodeStoreTest

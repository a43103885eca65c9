#include "session/connection/pairing_code_store.h"

#include <qt6keychain/keychain.h>

#include <QDebug>
#include <QEventLoop>
#include <QSettings>
#include <QTimer>

#include <chrono>

namespace {

// A keyring that does not answer within this time counts as absent.
constexpr std::chrono::milliseconds kKeyringTimeout{10000};

// Runs a keychain job to its end in the calling thread (any thread: the event loop is local).
QKeychain::Error runKeychainJob(QKeychain::Job& job)
{
    job.setAutoDelete(false);
    // Never QtKeychain's "insecure fallback": it writes the secret in clear into a settings file.
    job.setInsecureFallback(false);
    QEventLoop loop;
    bool done = false;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
        done = true;
        loop.quit();
    });
    QTimer::singleShot(kKeyringTimeout, &loop, &QEventLoop::quit);
    job.start();
    if (!done)
        loop.exec();
    return done ? job.error() : QKeychain::OtherError;
}

std::optional<uint64_t> parseCode(const QString& text)
{
    // Not a decimal number: 0, which the device refuses, so that it hands out a new code.
    return text.toULongLong();
}

} // namespace

std::optional<uint64_t> MemoryPairingCodeStore::load(const std::string& deviceId)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_codes.find(deviceId);
    if (it == m_codes.end())
        return std::nullopt;
    return it->second;
}

bool MemoryPairingCodeStore::store(const std::string& deviceId, uint64_t code)
{
    std::lock_guard lock(m_mutex);
    m_codes[deviceId] = code;
    return true;
}

void MemoryPairingCodeStore::remove(const std::string& deviceId)
{
    std::lock_guard lock(m_mutex);
    m_codes.erase(deviceId);
}

std::shared_ptr<KeyringPairingCodeStore> KeyringPairingCodeStore::instance()
{
    static const auto store = std::make_shared<KeyringPairingCodeStore>();
    return store;
}

bool KeyringPairingCodeStore::usesKeyring() const
{
    std::lock_guard lock(m_mutex);
    return !m_keyringFailed;
}

void KeyringPairingCodeStore::fallBackToMemory(const QString& reason)
{
    std::lock_guard lock(m_mutex);
    if (m_keyringFailed)
        return;
    m_keyringFailed = true;
    qDebug().noquote() << "KeyringPairingCodeStore: no system keyring (" + reason +
                              "); pairing codes are kept in memory for this run only";
}

KeyringPairingCodeStore::Outcome KeyringPairingCodeStore::keyringRead(const std::string& deviceId, std::string& text)
{
    if (!usesKeyring())
        return Outcome::NoKeyring;
    QKeychain::ReadPasswordJob job(QString::fromLatin1(KeyringService));
    job.setKey(QString::fromStdString(deviceId));
    switch (runKeychainJob(job)) {
    case QKeychain::NoError:
        text = job.textData().toStdString();
        return Outcome::Done;
    case QKeychain::EntryNotFound:
        return Outcome::NotFound;
    default:
        fallBackToMemory(job.errorString());
        return Outcome::NoKeyring;
    }
}

KeyringPairingCodeStore::Outcome KeyringPairingCodeStore::keyringWrite(const std::string& deviceId,
                                                                       const std::string& text)
{
    if (!usesKeyring())
        return Outcome::NoKeyring;
    QKeychain::WritePasswordJob job(QString::fromLatin1(KeyringService));
    job.setKey(QString::fromStdString(deviceId));
    job.setTextData(QString::fromStdString(text));
    if (runKeychainJob(job) == QKeychain::NoError)
        return Outcome::Done;
    fallBackToMemory(job.errorString());
    return Outcome::NoKeyring;
}

KeyringPairingCodeStore::Outcome KeyringPairingCodeStore::keyringDelete(const std::string& deviceId)
{
    if (!usesKeyring())
        return Outcome::NoKeyring;
    QKeychain::DeletePasswordJob job(QString::fromLatin1(KeyringService));
    job.setKey(QString::fromStdString(deviceId));
    switch (runKeychainJob(job)) {
    case QKeychain::NoError:
        return Outcome::Done;
    case QKeychain::EntryNotFound:
        return Outcome::NotFound;
    default:
        fallBackToMemory(job.errorString());
        return Outcome::NoKeyring;
    }
}

std::optional<std::string> KeyringPairingCodeStore::migrateFromSettings(const std::string& deviceId)
{
    QSettings settings;
    settings.beginGroup(QLatin1String(SettingsGroup));
    const QString key = QString::fromStdString(deviceId);
    if (!settings.contains(key))
        return std::nullopt;
    const std::string text = settings.value(key).toString().toStdString();
    if (keyringWrite(deviceId, text) == Outcome::Done) {
        settings.remove(key);
        settings.sync();
        qDebug() << "KeyringPairingCodeStore: moved a pairing code from the settings file into the keyring";
    }
    return text;
}

std::optional<uint64_t> KeyringPairingCodeStore::load(const std::string& deviceId)
{
    std::string text;
    switch (keyringRead(deviceId, text)) {
    case Outcome::Done:
        return parseCode(QString::fromStdString(text));
    case Outcome::NotFound:
        if (const auto old = migrateFromSettings(deviceId))
            return parseCode(QString::fromStdString(*old));
        return std::nullopt;
    case Outcome::NoKeyring:
        break;
    }
    if (const auto code = m_memory.load(deviceId))
        return code;
    if (const auto old = migrateFromSettings(deviceId))
        return parseCode(QString::fromStdString(*old));
    return std::nullopt;
}

bool KeyringPairingCodeStore::store(const std::string& deviceId, uint64_t code)
{
    if (keyringWrite(deviceId, std::to_string(code)) == Outcome::Done)
        return true;
    return m_memory.store(deviceId, code);
}

void KeyringPairingCodeStore::remove(const std::string& deviceId)
{
    keyringDelete(deviceId);
    m_memory.remove(deviceId);
    // A code of an earlier version that was never moved goes as well.
    QSettings settings;
    settings.beginGroup(QLatin1String(SettingsGroup));
    settings.remove(QString::fromStdString(deviceId));
}

/*
 * Keeps a pairing code per device id in the system keyring, through QtKeychain jobs run on a
 * thread of its own, or in a mutex-guarded map in memory. KeyringPairingCodeStore tries the
 * keyring first; its first error other than a missing entry switches it to the memory map for the
 * rest of the run. Codes found in the settings group are moved into the keyring when loaded and
 * deleted on remove. runJob blocks its caller until the job finishes or a time-out passes, so
 * load, store and remove all return only after the keyring has answered.
 */
#include "session/connection/pairing_code_store.h"

#include <qt6keychain/keychain.h>

#include <QDebug>
#include <QSettings>

#include <chrono>
#include <future>

namespace {

// A keyring that does not answer within this time counts as absent.
constexpr std::chrono::milliseconds kKeyringTimeout{10000};

// The optional always holds a value.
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
    // A second store for the same device overwrites the first code.
    m_codes[deviceId] = code;
    return true;
}

void MemoryPairingCodeStore::remove(const std::string& deviceId)
{
    std::lock_guard lock(m_mutex);
    // Removing an id that is not stored does nothing.
    m_codes.erase(deviceId);
}

KeyringPairingCodeStore::KeyringPairingCodeStore()
    : m_thread(std::make_unique<QThread>())
    , m_context(new QObject)
{
    m_thread->setObjectName(QStringLiteral("keyring"));
    // The context object lives in the keyring thread, so the jobs queued on it are created and run
    // there.
    m_context->moveToThread(m_thread.get());
    // Deleting the context on finished frees it after quit() ends the thread's loop.
    QObject::connect(m_thread.get(), &QThread::finished, m_context, &QObject::deleteLater);
    m_thread->start();
}

KeyringPairingCodeStore::~KeyringPairingCodeStore()
{
    // quit() and wait() let the thread finish its queued jobs before the store goes.
    m_thread->quit();
    m_thread->wait();
}

std::shared_ptr<KeyringPairingCodeStore> KeyringPairingCodeStore::instance()
{
    // Never destroyed: its thread runs until the process ends.
    static auto* const store = new std::shared_ptr<KeyringPairingCodeStore>(std::make_shared<KeyringPairingCodeStore>());
    return *store;
}

std::pair<int, QString> KeyringPairingCodeStore::runJob(Operation operation, const QString& key, const QString& text,
                                                        QString& error)
{
    struct Outcome {
        int code = QKeychain::OtherError;
        QString text;
        QString error;
    };
    // The promise is shared with the queued lambda and the finished handler, which may still run
    // after this call has timed out and returned.
    auto done = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> future = done->get_future();
    const QString service = QString::fromLatin1(KeyringService);
    QMetaObject::invokeMethod(m_context, [done, operation, service, key, text] {
        QKeychain::Job* job = nullptr;
        switch (operation) {
        case Operation::Read:
            job = new QKeychain::ReadPasswordJob(service);
            break;
        case Operation::Write: {
            auto* write = new QKeychain::WritePasswordJob(service);
            write->setTextData(text);
            job = write;
            break;
        }
        case Operation::Delete:
            job = new QKeychain::DeletePasswordJob(service);
            break;
        }
        // Auto-deletion frees each job after it finishes; nothing here deletes it.
        job->setAutoDelete(true);
        // Never QtKeychain's "insecure fallback": it writes the secret in clear into a settings file.
        job->setInsecureFallback(false);
        job->setKey(key);
        // Only the first set_value counts: the handler is connected once per job, and the job
        // emits finished once.
        QObject::connect(job, &QKeychain::Job::finished, job, [done](QKeychain::Job* finished) {
            Outcome outcome;
            outcome.code = finished->error();
            outcome.error = finished->errorString();
            // Only a read job carries text; write and delete outcomes leave it empty.
            if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(finished))
                outcome.text = read->textData();
            done->set_value(outcome);
        });
        job->start();
    }, Qt::QueuedConnection);
    // A time-out reports OtherError, which the callers treat like any keyring failure and fall
    // back to memory.
    if (future.wait_for(kKeyringTimeout) != std::future_status::ready) {
        error = QStringLiteral("the keyring did not answer");
        return {QKeychain::OtherError, {}};
    }
    const Outcome outcome = future.get();
    error = outcome.error;
    return {outcome.code, outcome.text};
}

bool KeyringPairingCodeStore::usesKeyring() const
{
    std::lock_guard lock(m_mutex);
    return !m_keyringFailed;
}

// Only the first failure is logged, and the flag is never cleared, so every later keyring call
// returns NoKeyring without running a job.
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
    QString error;
    const auto [code, value] = runJob(Operation::Read, QString::fromStdString(deviceId), {}, error);
    // A missing entry is not a failure: the keyring stays in use.
    switch (code) {
    case QKeychain::NoError:
        text = value.toStdString();
        return Outcome::Done;
    case QKeychain::EntryNotFound:
        return Outcome::NotFound;
    default:
        fallBackToMemory(error);
        return Outcome::NoKeyring;
    }
}

KeyringPairingCodeStore::Outcome KeyringPairingCodeStore::keyringWrite(const std::string& deviceId,
                                                                       const std::string& text)
{
    if (!usesKeyring())
        return Outcome::NoKeyring;
    QString error;
    if (runJob(Operation::Write, QString::fromStdString(deviceId), QString::fromStdString(text), error).first ==
        QKeychain::NoError)
        return Outcome::Done;
    fallBackToMemory(error);
    return Outcome::NoKeyring;
}

KeyringPairingCodeStore::Outcome KeyringPairingCodeStore::keyringDelete(const std::string& deviceId)
{
    if (!usesKeyring())
        return Outcome::NoKeyring;
    QString error;
    switch (runJob(Operation::Delete, QString::fromStdString(deviceId), {}, error).first) {
    case QKeychain::NoError:
        return Outcome::Done;
    case QKeychain::EntryNotFound:
        return Outcome::NotFound;
    default:
        fallBackToMemory(error);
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
    // The settings entry is removed only once the keyring holds the code; otherwise it stays and
    // its text is still returned.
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
    // A missing keyring entry looks in the settings; with no keyring, the memory map is tried
    // before the settings.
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
    // After a keyring failure the code lands in memory, so it lasts only for this run.
    if (keyringWrite(deviceId, std::to_string(code)) == Outcome::Done)
        return true;
    return m_memory.store(deviceId, code);
}

void KeyringPairingCodeStore::remove(const std::string& deviceId)
{
    // The code is removed from the keyring, memory and settings whatever each step answers, so
    // none of them can hand it back later.
    keyringDelete(deviceId);
    m_memory.remove(deviceId);
    // A code of an earlier version that was never moved goes as well.
    QSettings settings;
    settings.beginGroup(QLatin1String(SettingsGroup));
    settings.remove(QString::fromStdString(deviceId));
}

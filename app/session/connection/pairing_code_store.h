#pragma once

// Where the program keeps the Bluetooth LE pairing codes of the devices it has paired with,
// one per device id (the device's id in the secure session). A code is a 64-bit secret that
// lets anyone who holds it talk to the device without pressing its button, so it is kept in
// the system keyring, never in the settings file and never in a log line.
//
// Every call may come from any thread (the worker thread or a session's service thread) and
// blocks until the keyring has answered.

#include <QObject>
#include <QString>
#include <QThread>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

class PairingCodeStore {
public:
    virtual ~PairingCodeStore() = default;

    // The stored code; no value when none is stored. A stored text that is not a decimal
    // number reads as 0 (the device refuses it and asks for a new pairing).
    virtual std::optional<uint64_t> load(const std::string& deviceId) = 0;
    virtual bool store(const std::string& deviceId, uint64_t code) = 0;
    virtual void remove(const std::string& deviceId) = 0;
};

// Codes held in memory for the life of the object.
class MemoryPairingCodeStore : public PairingCodeStore {
public:
    std::optional<uint64_t> load(const std::string& deviceId) override;
    bool store(const std::string& deviceId, uint64_t code) override;
    void remove(const std::string& deviceId) override;

private:
    std::mutex m_mutex;
    std::map<std::string, uint64_t> m_codes;
};

// Codes in the system keyring (QtKeychain: the Secret Service on Linux), under the service
// name KeyringService and the device id as key. When no keyring answers, codes are kept in
// memory for this run, which is said once in the log.
//
// Earlier versions kept codes in clear in the settings group "PairingKeys": a code found
// there is moved into the keyring and removed from the settings file; without a keyring it
// stays there (removing it would unpair the device at the next start).
class KeyringPairingCodeStore : public PairingCodeStore {
public:
    KeyringPairingCodeStore();
    ~KeyringPairingCodeStore() override;
    KeyringPairingCodeStore(const KeyringPairingCodeStore&) = delete;
    KeyringPairingCodeStore& operator=(const KeyringPairingCodeStore&) = delete;

    static constexpr const char* KeyringService = "kivo_studio pairing codes";
    static constexpr const char* SettingsGroup = "PairingKeys";

    std::optional<uint64_t> load(const std::string& deviceId) override;
    bool store(const std::string& deviceId, uint64_t code) override;
    void remove(const std::string& deviceId) override;

    // Whether the keyring answered the last access (false once it has failed).
    bool usesKeyring() const;

    // The process-wide store the program uses; it lives until the process ends.
    static std::shared_ptr<KeyringPairingCodeStore> instance();

private:
    enum class Outcome { Done, NotFound, NoKeyring };
    enum class Operation { Read, Write, Delete };
    // Runs one keychain job in the store's own thread (the keychain's jobs need a running
    // event loop) and waits for it; the error code and, for a read, the text.
    std::pair<int, QString> runJob(Operation operation, const QString& key, const QString& text, QString& error);
    Outcome keyringRead(const std::string& deviceId, std::string& text);
    Outcome keyringWrite(const std::string& deviceId, const std::string& text);
    Outcome keyringDelete(const std::string& deviceId);
    void fallBackToMemory(const QString& reason);
    // Moves a code of the settings file into the keyring; its value, if one was there.
    std::optional<std::string> migrateFromSettings(const std::string& deviceId);

    mutable std::mutex m_mutex;
    bool m_keyringFailed = false;
    MemoryPairingCodeStore m_memory;
    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr; // lives in m_thread
};

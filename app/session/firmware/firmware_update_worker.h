#pragma once

#include "session/firmware/firmware_update_environment.h"
#include "shell/framework/base_worker.h"

#include "link/certificate_store.h"
#include "link/result.h"

#include <QList>
#include <QString>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class SafetyMaster;
namespace Vexa {
class Connection;
class TavoClient;
} // namespace Vexa

// Updates a device's firmware in the shared worker thread: prepares the device over the
// open session (update enabled, update mode started), sends the Bluetooth image over that
// session, then the image to the bootloaders of the communication processor and of the two
// safety processors with YModem, following the device through its resets on its own USB
// link. Every step is reported as (step, succeeded): (n, true) means step n is in progress,
// (n, false) that it failed and the update ended.
//
// Every wait is bounded (WaitLimit) and paced (PortPollMs, UsbPollMs); cancel() ends a wait
// at its next pause, so the shared thread is never held for longer than one upload step.
class FirmwareUpdateWorker : public BaseWorker {
    Q_OBJECT

public:
    // Steps of the communication-firmware update.
    enum StepDS : int { BLEUpload = 0, Connect = 1, Upload = 2, Reboot = 3, Check = 4 };
    // Steps of the safety-firmware update.
    enum StepFM : int {
        FirstReset = 0,
        SecondResetAndConnectFM1 = 1,
        UploadFM1 = 2,
        ConnectFM2 = 3,
        UploadFM2 = 4,
        ConnectDS = 5,
        ThirdReset = 6,
        CheckFM = 7
    };

    static constexpr uint16_t SystemModeObject = 2061;
    static constexpr uint16_t VersionDSObject = 34;
    static constexpr uint16_t VersionFMObject = 2059;
    static constexpr uint16_t StartUpdateObject = 6635;
    static constexpr uint16_t ModeUpdateEnabled = 8;
    static constexpr uint16_t ModeUpdated = 10;
    static constexpr uint16_t ModeRunning = 2;

    static constexpr std::chrono::milliseconds PortPollMs{500};
    static constexpr std::chrono::milliseconds EnablePauseMs{500};
    static constexpr std::chrono::milliseconds UsbPollMs{1000};
    static constexpr std::chrono::milliseconds ModePollMs{1000};
    static constexpr std::chrono::milliseconds WaitLimit{600000};
    static constexpr const char* UploadName = "update.sfb";

    // An empty safety master (the session is gone) makes every preparation fail the task.
    FirmwareUpdateWorker(std::shared_ptr<SafetyMaster> safetyMaster, bool hasBLE,
                         FirmwareUpdate::Environment environment = FirmwareUpdate::Environment::system());
    ~FirmwareUpdateWorker() override;

    // Entry points for the handler's thread: each posts its body into the worker's thread.
    // The preparations load and verify the files first and touch the device only when they
    // are sound.
    void prepareUpdateDS(const QString& pathDS);
    void prepareUpdateAll(const QString& pathDS, const QString& pathFM);
    void prepareUpdateFM(const QString& pathFM);
    void runUpdateDS(const QString& path);
    void runUpdateFM(const QString& path);

    // Ends the running update at its next pause; safe from any thread. Irreversible.
    void cancel();
    bool isCancelled() const { return m_cancelled.load(); }

    // The bodies, run in the calling thread.
    bool prepareDS(const QString& pathDS);
    bool prepareAll(const QString& pathDS, const QString& pathFM);
    bool prepareFM(const QString& pathFM);
    void updateDS(const QString& path);
    void updateFM(const QString& path);

    // The single operations the bodies are made of.
    Result loadFirmwareFile(const QString& path);
    uint16_t readSystemMode();
    Result enableUpdate();
    Result startDeviceUpdate();
    void releaseSession();
    bool holdsSession() const { return m_safetyMaster != nullptr; }
    bool findUpdatePort();
    bool uploadUpdateFile();
    bool waitForDeviceGone();
    bool waitForDevicePresent();
    bool waitForSystemMode(int expected, const QList<uint32_t>& transient);
    bool checkVersionDS();
    bool checkVersionFM();

    const FirmwareUpdate::BootloaderPort& updatePort() const { return m_updatePort; }
    const std::vector<uint8_t>& sfbImage() const { return m_sfb; }
    const std::vector<uint8_t>& hcdImage() const { return m_hcd; }
    uint32_t versionDS() const { return m_versionDS; }
    uint32_t versionFM() const { return m_versionFM; }

signals:
    void startUpdateDS();
    void startUpdateFM();
    void updateStepDSChanged(int nextStep, bool currentStepSucceeded);
    void updateStepFMChanged(int nextStep, bool currentStepSucceeded);
    void wrongFMConncted(bool wrong);
    void uploadProgress(int bytesSent, int bytesRemaining);
    void versionDSChanged(uint32_t wantedVersion, uint32_t currentVersion);
    void versionFMChanged(uint32_t wantedVersion, uint32_t currentVersion);

public slots:
    void shutdown() override;

private:
    // Sleeps the given time, in slices, ending early when cancelled; false when cancelled.
    bool pause(std::chrono::milliseconds duration);
    FirmwareUpdate::Clock::TimePoint deadlineIn(std::chrono::milliseconds duration) const;
    bool passed(FirmwareUpdate::Clock::TimePoint deadline) const;
    // Follows the device's own USB link until it is (present) or is not there; the connection
    // found when present. Null when the wait failed, was cancelled or timed out.
    bool waitForLink(bool present, std::shared_ptr<Vexa::Connection>* found);
    std::shared_ptr<Vexa::TavoClient> connectPlain();
    // A preparation that cannot start: the session is gone or a file does not verify. The
    // task message is the reason's translation id.
    bool failPreparation(const char* whyId);
    bool loadsAndVerifies(const QString& path);
    bool beginPreparation(std::initializer_list<QString> paths);
    bool startDeviceUpdateMode();
    // A 16- or 32-bit little-endian object value read with `client`.
    static std::optional<uint32_t> readValue(Vexa::TavoClient& client, uint16_t id);
    // The version word a part reports over a plain link (34 or 2059); empty when unread.
    std::optional<uint32_t> readVersion(uint16_t object);

    std::shared_ptr<SafetyMaster> m_safetyMaster;
    CertificateStore m_certificates;
    FirmwareUpdate::BootloaderPort m_updatePort;
    uint32_t m_versionDS = 0;
    uint32_t m_versionFM = 0;
    std::vector<uint8_t> m_sfb;
    std::vector<uint8_t> m_hcd;
    const bool m_hasBLE;
    const FirmwareUpdate::Environment m_environment;
    std::atomic<bool> m_cancelled{false};
};

#pragma once

#include "session/firmware/firmware_update_environment.h"
#include "session/firmware/firmware_update_task.h"
#include "shell/framework/base_handler.h"

#include <QString>

#include <cstdint>
#include <memory>

class FirmwareUpdateWorker;
class SafetyMaster;

// The firmware-update stage: starts the preparation for the files chosen, moves the interface
// from the communication-firmware screen to the safety-firmware screen and back to the
// device, and mirrors the worker's step reports, upload progress and versions for the
// screens. Step values: updateStep is the step reached, activeStep the step in progress (-1
// after a failure), successStep the last step that succeeded; all -1 before the first report.
// With both files chosen the safety update follows only a communication update that read back
// the file's version.
class FirmwareUpdateHandler : public BaseHandler {
    Q_OBJECT
    Q_PROPERTY(int updateStepDS READ updateStepDS NOTIFY updateStepChanged)
    Q_PROPERTY(int successStepDS READ successStepDS NOTIFY updateStepChanged)
    Q_PROPERTY(int activeStepDS READ activeStepDS NOTIFY updateStepChanged)
    Q_PROPERTY(int updateStepFM READ updateStepFM NOTIFY updateStepChanged)
    Q_PROPERTY(int successStepFM READ successStepFM NOTIFY updateStepChanged)
    Q_PROPERTY(int activeStepFM READ activeStepFM NOTIFY updateStepChanged)
    Q_PROPERTY(bool wrongFMConnected READ wrongFMConnected NOTIFY updateStepChanged)
    Q_PROPERTY(float uploadProgress READ uploadProgress NOTIFY uploadProgressChanged)
    Q_PROPERTY(QString versionDSwanted READ versionDSwanted NOTIFY versionChanged)
    Q_PROPERTY(QString versionDScurrent READ versionDScurrent NOTIFY versionChanged)
    Q_PROPERTY(QString versionFMwanted READ versionFMwanted NOTIFY versionChanged)
    Q_PROPERTY(QString versionFMcurrent READ versionFMcurrent NOTIFY versionChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY deviceInfoChanged)
    Q_PROPERTY(QString serialNumber READ serialNumber NOTIFY deviceInfoChanged)
    Q_PROPERTY(bool hasBLE READ hasBLE NOTIFY deviceInfoChanged)
    // Both kinds were chosen and the communication update failed: the safety update is not
    // started.
    Q_PROPERTY(bool safetyUpdateWithheld READ safetyUpdateWithheld NOTIFY outcomeChanged)
    // The first safety processor took the new image, and the update ended before the second
    // one did: the two safety processors run different versions.
    Q_PROPERTY(bool safetyProcessorsDiffer READ safetyProcessorsDiffer NOTIFY outcomeChanged)

public:
    FirmwareUpdateHandler();
    // Cancels a running update so that the shared thread is freed soon.
    ~FirmwareUpdateHandler() override;

    Q_INVOKABLE void init(const FirmwareUpdateTask& task);

    // The worker's ports, USB link and clock; the system's unless set before init.
    void setWorkerEnvironment(FirmwareUpdate::Environment environment);
    FirmwareUpdateWorker* worker() const { return m_worker; }
    bool holdsSession() const { return m_safetyMaster != nullptr; }

    int updateStepDS() const { return m_updateStepDS; }
    int successStepDS() const { return m_successStepDS; }
    int activeStepDS() const { return m_activeStepDS; }
    int updateStepFM() const { return m_updateStepFM; }
    int successStepFM() const { return m_successStepFM; }
    int activeStepFM() const { return m_activeStepFM; }
    bool wrongFMConnected() const { return m_wrongFMConnected; }
    float uploadProgress() const { return m_uploadProgress; }
    QString versionDSwanted() const { return m_versionDSwanted; }
    QString versionDScurrent() const { return m_versionDScurrent; }
    QString versionFMwanted() const { return m_versionFMwanted; }
    QString versionFMcurrent() const { return m_versionFMcurrent; }
    QString deviceName() const { return m_deviceName; }
    QString serialNumber() const { return m_serialNumber; }
    bool hasBLE() const { return m_hasBLE; }
    bool safetyUpdateWithheld() const;
    bool safetyProcessorsDiffer() const;

signals:
    void deviceInfoChanged();
    void updateStepChanged();
    void uploadProgressChanged();
    void versionChanged();
    // With every change of the steps, the versions or the kind of update running.
    void outcomeChanged();

public slots:
    void startUpdate();
    void nextStep();
    void startUpdateDS();
    void startUpdateFM();
    void updateUploadProgress(int bytesSent, int bytesRemaining);

private:
    struct Steps {
        int& update;
        int& success;
        int& active;
    };
    void receiveStep(Steps steps, int next, bool succeeded);
    bool bothKinds() const { return !m_pathDS.isEmpty() && !m_pathFM.isEmpty(); }
    // The communication update reached its check with the file's version read back.
    bool communicationUpdateSucceeded() const;
    // A step of the communication update failed, or its check read another version.
    bool communicationUpdateFailed() const;
    void finish();

    std::shared_ptr<SafetyMaster> m_safetyMaster;
    FirmwareUpdateWorker* m_worker = nullptr;
    QString m_deviceName;
    QString m_serialNumber;
    bool m_hasBLE = false;
    QString m_pathFM;
    QString m_pathDS;
    bool m_fmStarted = false;
    bool m_dsStarted = false;
    int m_updateStepDS = 0;
    int m_successStepDS = -1;
    int m_activeStepDS = -1;
    int m_updateStepFM = 0;
    int m_successStepFM = -1;
    int m_activeStepFM = -1;
    bool m_wrongFMConnected = false;
    QString m_versionDSwanted;
    QString m_versionDScurrent;
    QString m_versionFMwanted;
    QString m_versionFMcurrent;
    float m_uploadProgress = 0;
    std::optional<FirmwareUpdate::Environment> m_environment;
};

#pragma once
// The device-interaction hub's worker for parameter work, in the shared worker thread.
//
// List operations serve the developer screen's ParameterListModel: load the device values of
// every row or of one row, write back the rows the user changed (safety parameters to section
// 0 and, once that took, to section 1; device objects in one request) and read them again
// 1500 ms later, and select the safety microcontroller the developer objects address.
//
// Save-all reads the whole device (safety parameters, device settings, auto-learn history,
// basis-learn data) into a new parameter set and auto-learn file of the local history, links
// both to the device file and, on request, prints the parameter report. Restore writes a
// stored parameter set and auto-learn file back into the device, makes it store them, reads
// everything back and reports the expected and the device's checksum.
//
// The public slots run in the GUI thread. They take everything a step needs (the model's row
// keys, the change list, the arguments) at the call and carry it in the posted call, so that a
// second request never changes what a running or queued step works on. The model is never
// touched from the worker thread: values go back through its ValueSink.
#include "data/device_file.h"
#include "data/parameters/parameter_list_model.h"
#include "setup/autolearn_data.h"
#include "setup/safety_parameters.h"
#include "shell/framework/base_worker.h"

#include "link/result.h"
#include "objects/device_type.h"

#include <QString>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SafetyMaster;

class ParameterWorker : public BaseWorker {
    Q_OBJECT
public:
    // One changed row to write.
    struct ChangeEntry {
        int row = 0;
        ParameterKey key;
        std::string newText;
    };

    // A list request: where the values go, which rows, for which range.
    struct ListRequest {
        std::shared_ptr<ParameterListModel::ValueSink> sink;
        uint64_t generation = 0;
        std::vector<ParameterListModel::RowKey> rows;
        int range = 0;
    };

    struct SaveRequest {
        std::shared_ptr<ParameterListModel::ValueSink> sink;
        uint64_t generation = 0;
        std::vector<ChangeEntry> changes;
        int range = 0;
    };

    // What a restore's failure carries in its Result value (besides code 1): what went wrong
    // and what the device now holds, in the user's language, and the checksums known then.
    struct RestoreFailure {
        QString text;
        QString checksumWritten;
        QString checksumReadBack;
    };

    // How the worker waits and posts its delayed steps; tests put fake ones in.
    struct Timing {
        std::function<void(std::chrono::milliseconds)> sleep;
        std::function<void(std::chrono::milliseconds, std::function<void()>)> post;
    };

    static constexpr std::chrono::milliseconds ReloadDelay{1500};
    static constexpr std::chrono::milliseconds ProgressHold{250};
    static constexpr std::chrono::milliseconds SectionPause{500};
    // Save-all: how often it tries, how long it waits before trying again, and how long it
    // waits for a lost link to come back (looked at every ConnectionPoll). The waits are
    // posted steps: the worker thread is never blocked by them.
    static constexpr int SaveAttempts = 5;
    static constexpr std::chrono::milliseconds RetryPause{1000};
    static constexpr std::chrono::milliseconds ConnectionPoll{500};
    static constexpr std::chrono::milliseconds ConnectionWaitLimit{60000};
    static constexpr uint16_t SelectorObject = 3565;
    static constexpr uint16_t StoreParametersFunction = 1038;
    static constexpr uint16_t ChecksumObject = 3213;

    explicit ParameterWorker(std::shared_ptr<SafetyMaster> safetyMaster);
    ~ParameterWorker() override;

    void setTiming(Timing timing);

    // Builds the change list of a model (rows whose old and new value differ) for a range.
    static std::vector<ChangeEntry> changesOf(const ParameterListModel& model);
    static QString checksumText(std::optional<uint32_t> checksum);

    // The steps; they run in the worker thread (tests call them directly).
    void doLoadValues(const ListRequest& request);
    void doLoadValue(const ListRequest& request);
    void doSaveChanges(const SaveRequest& request);
    void doReloadChanges(const SaveRequest& request);
    void doSelectFM(int fm);
    void doSaveAllToFile(DeviceFilePtr deviceFile, const QString& comment, const QString& reportFileName);
    void doRestoreAllFromFile(DeviceFilePtr deviceFile, const std::string& parameterUUID,
                              const std::string& autoLearnUUID);

signals:
    void transferProgress(float percent);
    void readBackProgress(float percent);
    void transferCheckSums(QString checksumWritten, QString checksumReadBack);
    void transferResult(Result result);

public slots:
    void selectFM(int fm);
    void loadValues(ParameterListModel* model, int range);
    void loadValue(ParameterListModel* model, int index, int range);
    void saveChanges(ParameterListModel* model, int range);
    void saveAllToFile(DeviceFilePtr deviceFile, QString comment, QString reportFileName);
    Result restoreFromFiles(QString deviceUUID, QString parameterUUID, QString autoLearnUUID);
    void shutdown() override;

private:
    void post(std::chrono::milliseconds delay, std::function<void()> step);
    void sleep(std::chrono::milliseconds duration) const;
    // The device value of one key as text, read at the range; nothing when the read fails.
    std::optional<QString> readValue(const ParameterKey& key, int range);
    // One attempt of save-all's reads.
    Result readForSave(SafetyParameters::All& record, std::vector<std::shared_ptr<AutoLearn::Data>>& history,
                       std::array<std::shared_ptr<AutoLearn::Data>, 4>& basis, const FlameMonitor::DeviceType& type);
    // What a failed save attempt allows, `waited` after it: a repeat (the failure is not final
    // and the link is up), another look at the connection (the link is lost and the wait
    // limit not reached), or the end (a final failure, a lost session, a stopped service).
    enum class SaveRepeat { Repeat, WaitForConnection, GiveUp };
    SaveRepeat mayRepeatSave(const Result& failure, std::chrono::milliseconds waited) const;
    struct SaveAllJob;
    // Save-all's steps: one attempt of the reads, the decision after a failed one (the waits
    // are posted, never slept), and the files once the reads are done or given up.
    void saveAllAttempt(const std::shared_ptr<SaveAllJob>& job);
    void repeatSaveAll(const std::shared_ptr<SaveAllJob>& job);
    void finishSaveAll(const SaveAllJob& job);
    void finishRestore(Result result);

    std::shared_ptr<SafetyMaster> m_safetyMaster;
    Timing m_timing;
};

Q_DECLARE_METATYPE(ParameterWorker::RestoreFailure)

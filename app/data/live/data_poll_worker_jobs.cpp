// The one-off jobs of the data-poll worker: reads, resets and writes the device-interaction hub
// asks for. Each public operation runs in the GUI thread, copies its arguments into a call
// posted into the worker thread and returns at once; the body blocks the worker thread on its
// device requests and reports through queued signals.

#include "data/live/data_poll_worker.h"

#include "data/export_utils.h"
#include "setup/device_settings_objects.h"
#include "shell/models/message_count_list_model.h"
#include "shell/models/message_log_list_model.h"
#include "shell/text/secret_text.h"

#include "link/version.h"
#include "objects/network_object.h"
#include "objects/safety_master.h"
#include "objects/tavo_service.h"
#include "services/current_user.h"
#include "services/message_log_reader.h"
#include "services/user_manager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <utility>

namespace {

// The single byte that sendSafetyCommand writes into a command parameter of one byte; a parameter
// of any other size gets zeros instead.
constexpr uint8_t kJobSafetyCommand = 0x33;
// The disposal-state byte that readErrorDisposalState compares against: only an exact match
// reports errorDisposalRead(true), and any other value reports false.
constexpr uint8_t kJobDisposalPending = 0xCC;
// The message counters are read and reset over the inclusive id range 1537..1791, which is 1791 -
// 1537 + 1 = 255 objects, shown as model rows 1 to 255.
constexpr uint16_t kJobFirstMessageCounter = 1537;
constexpr uint16_t kJobLastMessageCounter = 1791;
constexpr uint16_t kJobPasswordLength = 6505;
constexpr uint16_t kJobUserRoles = 6040;
constexpr uint16_t kJobResetTemperatureLog = 3480;
// The command that saveDeviceSettingsJob executes only after every object write of the save has
// succeeded.
constexpr uint16_t kJobSaveParameters = 1038;
// How long a save waits for the device-name write queued before it; the request's own retries
// end well within it.
constexpr std::chrono::seconds kJobNameWriteLimit{60};
// A save of the access settings makes at most this many write attempts; the third failure ends it
// without waiting for the link.
constexpr int kJobAccessSettingsAttempts = 3;
// changeUserPassword posts its job with this delay instead of for the next pass of the event loop.
constexpr std::chrono::milliseconds kJobPasswordDelay{600};
// The spacing between the Section0 and Section1 commands of the disposal confirmation and of the
// switch-cycle reset.
constexpr std::chrono::milliseconds kJobCommandSpacing{500};
// The error disposal state is read back this long after the first confirmation command started,
// not after the second one.
constexpr std::chrono::milliseconds kJobDisposalSettle{2500};
// The message-log progress stays at 100 for this long before it is hidden and reset to 0.
constexpr std::chrono::milliseconds kJobLogSettle{500};

// Builds the ids that temperatureLogJob reads in one request: 3497 and 3499, then every second id
// from 3481 to 3495 (8 ids), then every second id from 3505 to 3539 (18 ids), which makes 28 ids
// in all.
std::vector<uint16_t> temperatureLogIds()
{
    std::vector<uint16_t> ids{3497, 3499};
    for (uint16_t id = 3481; id <= 3495; id += 2)
        ids.push_back(id);
    for (uint16_t id = 3505; id <= 3539; id += 2)
        ids.push_back(id);
    return ids;
}

void wipeText(std::optional<std::string>& text)
{
    // An absent optional needs no wipe, so it is left as it is.
    if (!text)
        return;
    // Also a string that was moved from: its buffer may still hold the characters.
    wipeUtf8(*text);
    // Resetting the optional leaves the field absent, so no later copy of the settings carries the
    // wiped buffer.
    text.reset();
}

// Clears all three new-password fields; the protection and Bluetooth flags of the settings are
// kept.
void wipePasswords(UserManagement::NonSecureSettings& settings)
{
    wipeText(settings.newTechnicianPassword);
    wipeText(settings.newSafetyExpertPassword);
    wipeText(settings.newAdminPassword);
}

std::string jobHex(uint64_t value)
{
    // 16 hex digits cover any uint64_t, plus the terminating NUL. For example, 255 becomes "ff":
    // lowercase, with no prefix and no padding.
    char text[17];
    std::snprintf(text, sizeof text, "%llx", static_cast<unsigned long long>(value));
    return text;
}

// A header value on one line: a line break in it would start a line of its own.
using ExportUtils::oneLine;

// The part files of a run in ascending byte order of their paths.
std::vector<std::filesystem::path> sortedPartFiles(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::vector<fs::path> parts;
    // Before the first run partFolder() is empty, and the export then gets no rows.
    if (folder.empty())
        return parts;
    std::error_code error;
    // An error in opening or advancing the directory ends the scan quietly, so an unreadable
    // folder gives fewer parts or none, never an exception.
    for (fs::directory_iterator it(folder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code typeError;
        const auto& path = it->path();
        // Only regular files whose stem begins with "temp" and whose extension is ".csv" count as
        // parts; a failed type check excludes the entry.
        if (path.stem().string().compare(0, 4, "temp") == 0 && path.extension() == ".csv"
            && it->is_regular_file(typeError))
            parts.push_back(path);
    }
    // The names are zero-padded, such as temp_part0001.csv, so byte order matches the order in
    // which the parts were numbered, and the export joins them in that order.
    std::sort(parts.begin(), parts.end(),
              [](const fs::path& a, const fs::path& b) { return a.string() < b.string(); });
    return parts;
}

} // namespace

// ---- Frames and helpers ----

void DataPollWorker::postJob(std::function<void()> job, std::chrono::milliseconds delay)
{
    // The context object makes the call run in this worker's thread; a delay of 0 runs it on the
    // next pass of that thread's event loop.
    QTimer::singleShot(delay, this, std::move(job));
}

void DataPollWorker::beginTask()
{
    // The previous task's failure note is cleared here, so a note set by this task's body is the
    // only one endTask can report.
    emit taskInProgress(true);
    setBusy(true);
    m_taskFailureNote.clear();
}

void DataPollWorker::endTask(bool succeeded)
{
    setBusy(false);
    // The note is handed out only on failure and is emptied at the same time, so it cannot reach a
    // later task. taskSucceeded comes before taskInProgress(false).
    emit taskSucceeded(succeeded, succeeded ? QString() : std::exchange(m_taskFailureNote, QString()));
    emit taskInProgress(false);
}

// Runs the body between beginTask and endTask, and its boolean return becomes the task's reported
// outcome.
void DataPollWorker::runTask(const std::function<bool()>& body)
{
    beginTask();
    endTask(body());
}

// Sets only the busy flag, for jobs that report through their own result signals rather than
// through the task signals.
void DataPollWorker::runBusy(const std::function<void()>& body)
{
    setBusy(true);
    body();
    setBusy(false);
}

void DataPollWorker::pause(std::chrono::milliseconds duration)
{
    // Callers pass the time remaining until a deadline, which can be zero or negative once the
    // deadline has passed; such a pause returns at once.
    if (duration.count() <= 0)
        return;
    if (m_timing.pause)
        m_timing.pause(duration);
    else
        QThread::msleep(static_cast<unsigned long>(duration.count()));
}

TemperatureLog DataPollWorker::temperatureLog() const
{
    // The lock pairs with the worker-thread writes in temperatureLogJob, so a caller in any thread
    // gets a whole log.
    std::lock_guard lock(m_settingsMutex);
    return m_temperatureLog;
}

UserManagement::NonSecureSettings DataPollWorker::lastAccessSettings() const
{
    std::lock_guard lock(m_settingsMutex);
    return m_lastAccessSettings;
}

Result DataPollWorker::sendSafetyCommand(SafetyParamId parameter, SafetyDataMap::Section section)
{
    // Without a safety master no request is made, and the result is a failure.
    if (!m_safetyMaster)
        return Result::failure();
    SafetyDataMap map;
    map.setSection(section);
    SafetyParameter command(map.id(parameter));
    // The parameter's own size decides what is written: one byte gets the command, and any other
    // size gets that many zeros.
    if (command.size() == 1)
        command.setData({kJobSafetyCommand});
    else
        command.setData(std::vector<uint8_t>(command.size(), 0));
    return m_safetyMaster->write(command);
}

// ---- Error disposal ----

void DataPollWorker::confirmErrorDisposal()
{
    postJob([this] { runTask([this] { return errorDisposalJob(); }); });
}

void DataPollWorker::readErrorDisposal()
{
    postJob([this] { runTask([this] { return readErrorDisposalState(); }); });
}

bool DataPollWorker::readErrorDisposalState()
{
    // Without a safety master, or when the read fails or does not give exactly one byte, this
    // returns false and errorDisposalRead is not emitted.
    if (!m_safetyMaster)
        return false;
    SafetyDataMap map;
    // Only Section1 is read back, although the confirmation writes to both sections.
    map.setSection(SafetyDataMap::Section::Section1);
    SafetyParameter state(map.id(SafetyParamId::ErrorDisposalConf));
    if (!m_safetyMaster->read(state).ok() || state.data().size() != 1)
        return false;
    emit errorDisposalRead(state.data()[0] == kJobDisposalPending);
    return true;
}

bool DataPollWorker::errorDisposalJob()
{
    // t0 is taken before the first command, so both later pauses are measured from its start. For
    // example, if the first write takes 120 ms, the pause is 380 ms; if the second write ends at
    // 700 ms, the read waits 1800 ms more, 2500 ms after t0.
    const int64_t t0 = now().time_since_epoch().count();
    const Result first = sendSafetyCommand(SafetyParamId::ErrorDisposalConf, SafetyDataMap::Section::Section0);
    pause(std::chrono::milliseconds(t0 + kJobCommandSpacing.count() - now().time_since_epoch().count()));
    // The second command is sent even when the first failed; only the check below looks at both
    // results.
    const Result second = sendSafetyCommand(SafetyParamId::ErrorDisposalConf, SafetyDataMap::Section::Section1);
    if (!first.ok() || !second.ok())
        return false;
    pause(std::chrono::milliseconds(t0 + kJobDisposalSettle.count() - now().time_since_epoch().count()));
    return readErrorDisposalState();
}

// ---- Access settings ----

void DataPollWorker::readAccessSettings()
{
    postJob([this] { runTask([this] { return accessSettingsJob(); }); });
}

bool DataPollWorker::accessSettingsJob()
{
    // Both the request service and the object table are needed, and without either the task fails
    // with no signal.
    if (!m_tavoService || !m_dataMap)
        return false;
    // The password length is read on its own request before the settings, and it is the last
    // argument of accessSettingsLoaded.
    Vexa::NetworkObjectList list(std::vector<uint16_t>{kJobPasswordLength}, m_dataMap);
    if (!list.isValid() || !m_tavoService->read(list).ok())
        return false;
    UserManager manager(m_tavoService, m_dataMap);
    auto settings = manager.readNonSecureSettings();
    if (!settings)
        return false;
    // The read settings are stripped of passwords before they are cached, so lastAccessSettings
    // and the one-argument save never carry a password.
    wipePasswords(*settings);
    {
        std::lock_guard lock(m_settingsMutex);
        m_lastAccessSettings = *settings;
    }
    emit accessSettingsLoaded(settings->technicianIsProtected, settings->technicianHasPassword,
                              settings->safetyExpertIsProtected, settings->safetyExpertHasPassword,
                              settings->bluetoothIsEnabled, list.get(kJobPasswordLength)->to<uint16_t>());
    return true;
}

void DataPollWorker::resetAccessSettings()
{
    postJob([this] {
        runBusy([this] {
            // This is a plain busy job without task signals; accessSettingsReset(false) also
            // reports a missing service or object table.
            bool reset = false;
            if (m_tavoService && m_dataMap)
                reset = UserManager(m_tavoService, m_dataMap).resetSecuritySettings().ok();
            emit accessSettingsReset(reset);
        });
    });
}

void DataPollWorker::saveAccessSettings(UserManagement::NonSecureSettings& newSettings)
{
    // The old side of the save is the cache from the last successful readAccessSettings; before
    // any such read it is a default-constructed value.
    UserManagement::NonSecureSettings oldSettings = lastAccessSettings();
    saveAccessSettings(oldSettings, newSettings);
}

// One save of the access settings; the passwords live only here and are wiped with it.
struct DataPollWorker::AccessSave {
    // The old and new settings are held only here once they are moved from the caller; the
    // destructor wipes them also when the save never runs because the worker is gone.
    UserManagement::NonSecureSettings oldSettings;
    UserManagement::NonSecureSettings newSettings;
    // attempts counts the writes made so far and is compared against kJobAccessSettingsAttempts.
    int attempts = 0;
    // Looks at the link since the last failed attempt.
    int linkLooks = 0;
    // The result starts as a failure, so a save that ends before any write attempt reports false.
    Result result = Result::failure();

    ~AccessSave()
    {
        wipePasswords(oldSettings);
        wipePasswords(newSettings);
    }
};

void DataPollWorker::saveAccessSettings(UserManagement::NonSecureSettings& oldSettings,
                                        UserManagement::NonSecureSettings& newSettings)
{
    // Shared ownership lets the queue, the posted steps and the scheduled link checks all keep the
    // same save alive across event-loop passes.
    auto save = std::make_shared<AccessSave>();
    save->oldSettings = std::move(oldSettings);
    save->newSettings = std::move(newSettings);
    // What a move leaves behind in the caller's strings is overwritten too.
    wipePasswords(oldSettings);
    wipePasswords(newSettings);
    // The queue is touched only in the worker thread. Only a push into an empty queue starts a
    // save; otherwise the running save's finishAccessSave starts the next one in order.
    postJob([this, save] {
        m_accessSaves.push_back(save);
        if (m_accessSaves.size() == 1)
            startAccessSave();
    });
}

void DataPollWorker::startAccessSave()
{
    // An empty queue is a possible post of finishAccessSave, so it simply returns.
    if (m_accessSaves.empty())
        return;
    beginTask();
    // This copy keeps the save alive after finishAccessSave pops it from the queue, because
    // finishAccessSave receives only a reference.
    const auto save = m_accessSaves.front(); // finishing pops it from the queue
    attemptAccessSave(save);
}

void DataPollWorker::attemptAccessSave(const std::shared_ptr<AccessSave>& save)
{
    // A missing service or object table ends the save with its initial failure result.
    if (!m_tavoService || !m_dataMap) {
        finishAccessSave(*save);
        return;
    }
    save->result = UserManager(m_tavoService, m_dataMap).writeNonSecureSettings(save->oldSettings, save->newSettings);
    ++save->attempts;
    // Success, or a third failure, ends the save. Any earlier failure waits for the link before
    // the next write.
    if (save->result.ok() || save->attempts >= kJobAccessSettingsAttempts) {
        finishAccessSave(*save);
        return;
    }
    // Each failed attempt gets its own full wait budget of link checks.
    save->linkLooks = 0;
    awaitLinkForAccessSave(save);
}

// A failed attempt is repeated once the link is up. A lost link is looked at again every
// step by a scheduled call, so the thread stays free for the jobs that bring it back; a lost
// session ends the save at once (only the user's new login cures it).
void DataPollWorker::awaitLinkForAccessSave(const std::shared_ptr<AccessSave>& save)
{
    using State = TavoService::ConnectionState;
    // Without a service, the state counts as not running, which ends the save at once.
    const State state = m_tavoService ? m_tavoService->state() : State::NotRunning;
    if (state == State::Connected) {
        attemptAccessSave(save);
        return;
    }
    // The limit is 60000 / 500 = 120 checks, so a save waits about 60 s per failed attempt. A
    // state that is neither connected, lost nor stopped is checked again after 500 ms.
    if (state == State::NotRunning || state == State::SessionLost ||
        save->linkLooks >= kConnectionWaitLimit / kConnectionWaitStep) {
        finishAccessSave(*save);
        return;
    }
    ++save->linkLooks;
    schedule(kConnectionWaitStep, [this, save] { awaitLinkForAccessSave(save); });
}

void DataPollWorker::finishAccessSave(AccessSave& save)
{
    // The outcome is taken before the wipe. accessSettingsSaved comes before the task's end
    // signals, and each save gets its own beginTask/endTask pair.
    const bool saved = save.result.ok();
    wipePasswords(save.oldSettings);
    wipePasswords(save.newSettings);
    emit accessSettingsSaved(saved);
    endTask(saved);
    // The finished save is the head of the queue; the guard covers a finish reached with an empty
    // queue.
    if (!m_accessSaves.empty())
        m_accessSaves.pop_front();
    // The next save is posted rather than called directly, so it starts on a fresh pass with its
    // own beginTask and does not nest in this call.
    if (!m_accessSaves.empty())
        postJob([this] { startAccessSave(); });
}

// ---- Device settings ----

void DataPollWorker::loadDeviceSettings()
{
    postJob([this] { runTask([this] { return loadDeviceSettingsJob(); }); });
}

bool DataPollWorker::loadDeviceSettingsJob()
{
    SafetyParameters::All settings;
    // A failed read emits deviceSettingsNotLoaded as well as failing the task, so a receiver
    // waiting for settings is not left hanging.
    if (!m_tavoService || !m_dataMap || !SetupUtils::readDeviceSettings(m_tavoService, m_dataMap, settings).ok()) {
        emit deviceSettingsNotLoaded();
        return false;
    }
    emit deviceSettingsLoaded(settings);
    return true;
}

void DataPollWorker::saveDeviceSettings(const SafetyParameters::All& oldSettings,
                                        const SafetyParameters::All& newSettings,
                                        std::shared_future<Result> nameWritten)
{
    // The object table is the safety master's, which stays with the worker for its life; the
    // worker's own copy is released by shutdown in the worker thread.
    const auto map = m_safetyMaster ? m_safetyMaster->dataMap() : nullptr;
    // The objects are built in the calling thread from the differences between the old and the new
    // settings; the posted job only writes them.
    auto objects = SetupUtils::createDeviceSettingsObjects(map, oldSettings, newSettings);
    // With nothing to write and no name write to wait for, success is reported at once from the
    // calling thread, and no task is run.
    if (objects.empty() && !nameWritten.valid()) {
        emit deviceSettingsSaved(Result::success());
        return;
    }
    // The objects and the future are moved into the posted call; the inner lambda borrows them by
    // reference only while runTask runs it.
    postJob([this, objects = std::move(objects), nameWritten = std::move(nameWritten)] {
        runTask([this, &objects, &nameWritten] {
            // The name write comes first; a refused or unanswered name write skips the settings
            // writes, and its result becomes the one that is reported.
            Result result = awaitNameWrite(nameWritten);
            if (result.ok() && !objects.empty())
                result = saveDeviceSettingsJob(objects);
            emit deviceSettingsSaved(result);
            return result.ok();
        });
    });
}

// The name goes first; a name the device refused stops the save, and the user is told.
Result DataPollWorker::awaitNameWrite(const std::shared_future<Result>& nameWritten)
{
    // An invalid future means no name write was queued, so the save goes straight on to the
    // settings.
    if (!nameWritten.valid())
        return Result::success();
    Result result = Result::failure();
    try {
        // Waiting longer than kJobNameWriteLimit counts as failure, so a request that never
        // answers blocks the worker thread for at most 60 s.
        if (nameWritten.wait_for(kJobNameWriteLimit) == std::future_status::ready)
            result = nameWritten.get();
    } catch (const std::future_error&) {
        // The request was dropped unanswered (the service stopped).
    }
    if (!result.ok())
        m_taskFailureNote = qtTrId("text_device_name_not_written");
    return result;
}

Result DataPollWorker::saveDeviceSettingsJob(const std::vector<std::shared_ptr<Vexa::NetworkObject>>& objects)
{
    if (!m_tavoService)
        return Result::failure();
    Result result = Result::success();
    // Every object is written on its own request, and a failure does not stop the loop. For
    // example, with 3 objects where the second fails, the third is still written, the save command
    // is not executed, and the last failure is returned.
    for (const auto& object : objects) {
        const Result written = m_tavoService->write({object});
        if (!written.ok())
            result = written;
    }
    // The parameters are saved only when every write succeeded.
    if (result.ok()) {
        const Result saved = m_tavoService->execute(kJobSaveParameters);
        if (!saved.ok())
            result = saved;
    }
    return result;
}

void DataPollWorker::readSafetyParameters(uint16_t range)
{
    // Without a safety master nothing is posted and no signal follows.
    if (!m_safetyMaster)
        return;
    postJob([this, range] { runTask([this, range] { return safetyParametersJob(range); }); });
}

bool DataPollWorker::safetyParametersJob(uint16_t range)
{
    // Ranges are 0..3, the size of m_rangeSettings and m_thresholds; a larger range fails the task
    // before any request.
    if (range > 3 || !m_safetyMaster)
        return false;
    SafetyDataMap map;
    map.setSection(SafetyDataMap::Section::Section1);
    map.setRange(static_cast<FlameMonitor::Range>(range));
    const SafetyParamId ids[] = {SafetyParamId::IntensityThreshold,
                                 SafetyParamId::FilterUV,
                                 SafetyParamId::FilterIR,
                                 SafetyParamId::WeightUV,
                                 SafetyParamId::FFDT,
                                 SafetyParamId::IntensityThresholdHysteresis,
                                 SafetyParamId::BlockIntensityThreshold,
                                 SafetyParamId::BlockIntensityHysteresis};
    // All eight parameters go in one request, and the indexes below follow the order of ids, so
    // that order must be kept in both places.
    std::vector<SafetyParameter> parameters;
    for (const auto id : ids)
        parameters.emplace_back(map.id(id));
    // A failed read leaves the cached settings of the range unchanged.
    if (!m_safetyMaster->read(parameters).ok())
        return false;
    {
        // The lock is needed because rangeSettings() and the threshold column are read from other
        // threads; the signal is emitted only after the lock is released.
        std::lock_guard lock(m_settingsMutex);
        RangeSafetySettings& settings = m_rangeSettings[range];
        // The filter values are stored one lower than read, so a value of 1 becomes 0; a missing
        // value (0) wraps to 255 through the uint8_t cast.
        settings.uvFilter = static_cast<uint8_t>(parameters[1].to<uint8_t>().value_or(0) - 1);
        settings.irFilter = static_cast<uint8_t>(parameters[2].to<uint8_t>().value_or(0) - 1);
        settings.weightUV = parameters[3].to<uint8_t>().value_or(0);
        settings.ffdt = parameters[4].to<uint16_t>().value_or(0);
        IntensityThresholds& thresholds = m_thresholds[range];
        thresholds.setIntensityThreshold(parameters[0].to<uint32_t>().value_or(0));
        thresholds.setIntensityHysteresis(parameters[5].to<uint8_t>().value_or(0));
        thresholds.setBlockThreshold(parameters[6].to<uint16_t>().value_or(0));
        thresholds.setBlockHysteresis(parameters[7].to<int16_t>().value_or(0));
    }
    emit safetyParametersRead(static_cast<int>(range));
    return true;
}

// ---- Message counters, temperature log, switch cycles ----

void DataPollWorker::updateMessageCountModel(MessageCountListModel* model)
{
    postJob([this, model] { runBusy([this, model] { doUpdateMessageCountModel(model); }); });
}

void DataPollWorker::doUpdateMessageCountModel(MessageCountListModel* model)
{
    // The model applies every change in its own (GUI) thread, in the order posted here.
    if (model)
        model->clear();
    Result result = Result::success();
    // The loop counter is 32-bit and its end is inclusive; each id becomes model row id - 1536,
    // from 1 to 255.
    for (uint32_t id = kJobFirstMessageCounter; id <= kJobLastMessageCounter; ++id) {
        const auto object = Vexa::NetworkObject::Create(static_cast<uint16_t>(id), m_dataMap);
        // Objects the table does not know are skipped without counting as a failure.
        if (!object || !object->isValid() || !m_tavoService)
            continue;
        const Result read = m_tavoService->read({object});
        // A failed read is remembered but does not stop the loop, so the model still gets every
        // counter that could be read, and the last failure is reported.
        if (!read.ok()) {
            result = read;
            continue;
        }
        if (model)
            model->addMessage(static_cast<uint16_t>(id - (kJobFirstMessageCounter - 1)), object->to<uint16_t>());
    }
    emit messageCounterRead(result);
}

void DataPollWorker::resetMessageCounter()
{
    postJob([this] { runBusy([this] { resetMessageCounterJob(); }); });
}

void DataPollWorker::resetMessageCounterJob()
{
    Result result = Result::success();
    for (uint32_t id = kJobFirstMessageCounter; id <= kJobLastMessageCounter; ++id) {
        const auto object = Vexa::NetworkObject::Create(static_cast<uint16_t>(id), m_dataMap);
        if (!object || !object->isValid() || !m_tavoService)
            continue;
        // A counter of two bytes is set to 0 before its write.
        if (object->size() == 2)
            object->setData({0, 0});
        // Each counter is written on its own request; a failure is remembered as the reported
        // result and the loop goes on.
        const Result written = m_tavoService->write({object});
        if (!written.ok())
            result = written;
    }
    emit messageCounterReset(result);
}

void DataPollWorker::readTemperatureLog()
{
    postJob([this] { runBusy([this] { temperatureLogJob(); }); });
}

void DataPollWorker::temperatureLogJob()
{
    // Without a service, an object table or a valid list, the job returns without emitting
    // temperatureLogRead.
    if (!m_tavoService || !m_dataMap)
        return;
    Vexa::NetworkObjectList list(temperatureLogIds(), m_dataMap);
    if (!list.isValid())
        return;
    const Result result = m_tavoService->read(list);
    // A failed read leaves the cached log unchanged and reports the failure.
    if (!result.ok()) {
        emit temperatureLogRead(result);
        return;
    }
    TemperatureLog log;
    log.highestTemperature = list.get(3497)->to<float>();
    log.lowestTemperature = list.get(3499)->to<float>();
    // The counters are read back at every second id, matching the ids that temperatureLogIds
    // requested: index i maps to 3481 + 2i for the low counters and to 3505 + 2i for the high
    // counters.
    for (size_t i = 0; i < TemperatureLog::kLowCounters; ++i)
        log.lowTempLog[i] = list.get(static_cast<uint16_t>(3481 + 2 * i))->to<uint32_t>();
    for (size_t i = 0; i < TemperatureLog::kHighCounters; ++i)
        log.highTempLog[i] = list.get(static_cast<uint16_t>(3505 + 2 * i))->to<uint32_t>();
    {
        // The log is cached before the success signal, so a receiver that calls temperatureLog()
        // sees the new values.
        std::lock_guard lock(m_settingsMutex);
        m_temperatureLog = log;
    }
    emit temperatureLogRead(Result::success());
}

void DataPollWorker::resetTemperatureLog()
{
    postJob([this] {
        runBusy([this] {
            // Without a service this reports a failure without any request.
            emit temperatureLogReset(m_tavoService ? m_tavoService->execute(kJobResetTemperatureLog)
                                                   : Result::failure());
        });
    });
}

void DataPollWorker::resetSwitchCycles()
{
    postJob([this] { runBusy([this] { resetSwitchCyclesJob(); }); });
}

void DataPollWorker::resetSwitchCyclesJob()
{
    // The second section is reset only when the first succeeded; a first failure is the reported
    // result.
    const Result first = sendSafetyCommand(SafetyParamId::ResetSwitchCounter, SafetyDataMap::Section::Section0);
    if (!first.ok()) {
        emit switchCyclesReset(first);
        return;
    }
    // Unlike the disposal confirmation, this is a fixed pause after the first command returned,
    // not a deadline measured from its start.
    pause(kJobCommandSpacing);
    emit switchCyclesReset(sendSafetyCommand(SafetyParamId::ResetSwitchCounter, SafetyDataMap::Section::Section1));
}

// ---- User profile and password ----

void DataPollWorker::readUserProfile()
{
    postJob([this] { runTask([this] { return userProfileJob(); }); });
}

bool DataPollWorker::userProfileJob()
{
    if (!m_tavoService || !m_dataMap)
        return false;
    // 6070, 6072, 6073 and the password length are read in one request and are emitted in that
    // order as roles, authentication status, password expiry and password length.
    Vexa::NetworkObjectList list(std::vector<uint16_t>{6070, 6072, 6073, kJobPasswordLength}, m_dataMap);
    if (!list.isValid())
        return false;
    if (m_tavoService->read(list).ok()) {
        emit userProfile(list.get(6070)->to<uint32_t>(), list.get(6072)->to<uint16_t>(), list.get(6073)->to<uint32_t>(),
                         list.get(kJobPasswordLength)->to<uint16_t>());
        return true;
    }
    // The profile is not known; the roles alone may still be shown. Nothing is made up for
    // the password's expiry and length.
    Vexa::NetworkObjectList roles(std::vector<uint16_t>{kJobUserRoles}, m_dataMap);
    // Even when the roles are read and emitted, the task is reported as failed, because the
    // profile itself was not read.
    if (roles.isValid() && m_tavoService->read(roles).ok())
        emit userProfileNotRead(roles.get(kJobUserRoles)->to<uint32_t>());
    return false;
}

void DataPollWorker::changeUserPassword(QString& password)
{
    // The job's one copy of the password, overwritten once sent, and also when the job never
    // runs; the caller's characters are overwritten here.
    auto utf8 = std::make_shared<SecretUtf8>(password);
    // Only the copy held by utf8 goes into the posted job.
    wipeText(password);
    postJob(
        [this, utf8] {
            runTask([this, &utf8] {
                UserManagement::PasswordSetStatus status = UserManagement::PasswordSetStatus::NoRequest;
                if (m_tavoService && m_dataMap)
                    status = CurrentUser(m_tavoService, m_dataMap).setPassword(utf8->text());
                // The password is wiped right after its one use, before the status is emitted.
                utf8->wipe();
                emit userPasswordChangeStatus(status);
                // Only the status Changed counts as success; every other status fails the task but
                // is still reported through userPasswordChangeStatus.
                return status == UserManagement::PasswordSetStatus::Changed;
            });
        },
        kJobPasswordDelay);
}

// ---- Message log ----

void DataPollWorker::updateMessageLogModel(MessageLogListModel* model)
{
    // Unlike the other jobs, the body sets its own busy flag and progress signals and runs without
    // task signals.
    postJob([this, model] { doUpdateMessageLogModel(model); });
}

void DataPollWorker::doUpdateMessageLogModel(MessageLogListModel* model)
{
    setBusy(true);
    // Progress starts at 0 and is marked visible before the model is cleared.
    emit workProgress(0);
    emit hasWorkProgressChanged(true);
    if (model)
        model->clear();
    if (m_tavoService && m_dataMap) {
        MessageLogReader reader(m_tavoService, m_dataMap);
        reader.readAll([this](int percent) { emit workProgress(percent); },
                       [model](uint16_t code, uint32_t time, uint32_t operatingTimeNow) {
                           if (!model)
                               return;
                           model->setCurrentTime(operatingTimeNow);
                           model->addEntry(code, time);
                       });
    }
    // 100 is reported even when nothing was read, because there is no service or object table.
    emit workProgress(100);
    pause(kJobLogSettle);
    emit hasWorkProgressChanged(false);
    emit workProgress(0);
    setBusy(false);
}

// ---- Device information and the plot export ----

DeviceInfo DataPollWorker::readDeviceInfo()
{
    DeviceInfo info;
    // The application version is filled in even when the device reads fail; valid stays false
    // unless both reads below succeed.
    info.appVersion = QCoreApplication::applicationVersion().toStdString();
    if (!m_tavoService || !m_dataMap || !m_safetyMaster)
        return info;
    Vexa::NetworkObjectList list(std::vector<uint16_t>{24, 2048, 20, 34, 36, 2059, kJobUserRoles}, m_dataMap);
    if (!list.isValid())
        return info;
    // Objects that the active roles may not read are dropped before the request, so missing rights
    // do not fail the read.
    list.removeNonReadable(m_tavoService->activeRoles(), m_dataMap);
    if (!m_tavoService->read(list).ok())
        return info;
    SafetyDataMap map;
    map.setSection(SafetyDataMap::Section::Section1);
    SafetyParameter deviceId(map.id(CommonParamId::DeviceId));
    // The device id is read from Section1 of the safety parameters; failing this read also leaves
    // the info invalid.
    if (!m_safetyMaster->read(deviceId).ok())
        return info;
    // An object removed for lack of rights gives 0 or an empty text.
    auto number = [&list](uint16_t id) -> uint32_t { return list.has(id) ? list.get(id)->to<uint32_t>() : 0; };
    info.serialNumber = list.has(24) ? list.get(24)->toString() : std::string();
    info.safetyTag = number(2048);
    info.deviceType = list.has(20) ? list.get(20)->to<uint64_t>() : 0;
    info.safetyDeviceId = deviceId.to<uint64_t>().value_or(0);
    info.firmwareVersionDS = number(34);
    info.firmwareVersionFM = number(2059);
    info.bootLoaderVersion = number(36);
    info.userRoles = number(kJobUserRoles);
    info.valid = true;
    return info;
}

void DataPollWorker::exportPlotData(QUrl target, QString userName)
{
    // The target and the user name are moved into the posted call, so the GUI thread's values are
    // not shared with the job.
    postJob([this, target = std::move(target), userName = std::move(userName)] {
        exportPlotDataJob(target, userName);
    });
}

void DataPollWorker::exportPlotDataJob(const QUrl& target, const QString& userName)
{
    // Only a local file is a target: anything else would become a path like "http:/...".
    if (!target.isLocalFile()) {
        qDebug() << "DataPollWorker::exportPlotData():" << target.toString() << "is not a local file";
        emit plotDataExported(false);
        return;
    }
    const std::string path = target.toLocalFile().toStdString();
    // The target file is truncated when opened, so a failure later on leaves a partial file and
    // emitting plotDataExported(false).
    std::ofstream out(path, std::ios::out | std::ios::trunc);
    if (!out.is_open()) {
        qDebug() << "DataPollWorker::exportPlotData():" << target.toString() << "is not writable";
        emit plotDataExported(false);
        return;
    }
    const DeviceInfo info = readDeviceInfo();
    // Without valid device facts the export has no #-header lines and starts directly with the
    // part rows.
    if (info.valid) {
        out << "#SerialNumber;" << oneLine(info.serialNumber) << "\n";
        out << "#SafetyTag;" << info.safetyTag << "\n";
        out << "#DeviceType;" << jobHex(info.deviceType) << "\n";
        out << "#SafetyDeviceId;" << jobHex(info.safetyDeviceId) << "\n";
        out << "#FirmwareVersionDS;" << Version::toString(info.firmwareVersionDS).toStdString() << "\n";
        out << "#FirmwareVersionFM;" << Version::toString(info.firmwareVersionFM).toStdString() << "\n";
        out << "#BootLoaderVersion;" << Version::toString(info.bootLoaderVersion).toStdString() << "\n";
        out << "#AppVersion;" << oneLine(info.appVersion) << "\n";
        out << "#UserName;" << oneLine(userName.toStdString()) << "\n";
        out << "#UserRoles;" << info.userRoles << "\n";
    }
    bool first = true;
    // The parts are joined in file order. The first part that opens keeps its header line, and the
    // first line of every later part is dropped. For example, parts of 1+3 and 1+2 lines give 1
    // header line and 5 rows.
    for (const auto& part : sortedPartFiles(partFolder())) {
        std::ifstream in(part);
        // A part that cannot be opened is skipped, and the next part that opens still counts as
        // the first only if none has opened before it.
        if (!in.is_open())
            continue;
        std::string line;
        bool header = true;
        while (std::getline(in, line)) {
            if (header && !first) {
                header = false;
                continue;
            }
            header = false;
            out << line << "\n";
        }
        first = false;
    }
    out.close();
    // The fail bit is checked after close, so the reported outcome covers the writes and the final
    // flush.
    const bool written = !out.fail();
    if (!written)
        qDebug() << "DataPollWorker::exportPlotData(): writing" << target.toString() << "failed";
    emit plotDataExported(written);
}

/*
 * ParameterWorker carries out the parameter jobs of the safety master link: reading list values,
 * writing changed values, saving everything to files and restoring from files. Each public slot
 * takes what it needs from the caller (the model's value sink, its generation, row keys or
 * changes) and posts a step through m_timing.post, which by default queues it with
 * QTimer::singleShot on this object's thread. The do* steps then talk to the device and report
 * through signals and the sink. Save-all is a chain of posted steps sharing one SaveAllJob, so
 * waits between retries never block the thread. Restore loads and checks every file before its
 * first write.
 */
#include "data/parameters/parameter_worker.h"

#include "data/autolearn_file.h"
#include "data/history_id.h"
#include "data/parameter_file.h"
#include "data/parameters/parameter_report.h"
#include "data/parameters/restore_plan.h"
#include "setup/autolearn_reader.h"
#include "setup/device_settings_objects.h"
#include "setup/setup_utils.h"
#include "shell/values/time.h"

#include "link/data_stream.h"
#include "link/string_from.h"
#include "objects/network_object.h"
#include "objects/safety_data_map.h"
#include "objects/safety_master.h"
#include "objects/tavo_service.h"

#include <QStringList>
#include <QThread>
#include <QTimer>

#include <algorithm>

namespace {

using ParameterMs = std::chrono::milliseconds;

// Number of auto-learn slots read by a save-all, and the most auto-learn entries a restore
// accepts.
constexpr int kParameterStorageSlots = 10;
// The text SetupUtils gives for an absent checksum; restoreFailure uses it as the default for both
// checksums, and a restore starts by showing it.
const QString kChecksumNotKnown = SetupUtils::checksumText(std::nullopt);

// Only 0 to RangeCount - 1 are measuring ranges; a value such as -1 or RangeCount fails.
bool isMeasuringRangeIndex(int range) { return range >= 0 && range < SafetyParameters::RangeCount; }

// Builds the name used in save reports from whichever alternative the key holds; any other
// alternative gives an empty string.
QString changeKeyName(const ParameterKey& key)
{
    if (const auto* object = std::get_if<uint16_t>(&key))
        return QStringLiteral("object %1").arg(*object);
    if (const auto* common = std::get_if<CommonParamId>(&key))
        return QString::fromLatin1(SafetyDataMap::name(*common).data(), static_cast<qsizetype>(SafetyDataMap::name(*common).size()));
    if (const auto* safety = std::get_if<ParameterFile::SafetyKey>(&key))
        return QString::fromLatin1(SafetyDataMap::name(safety->id).data(), static_cast<qsizetype>(SafetyDataMap::name(safety->id).size()));
    return {};
}

// Packs the message and the written and read-back checksum texts into a RestoreFailure carried by
// a failed Result.
Result restoreFailure(QString text, QString written = kChecksumNotKnown, QString readBack = kChecksumNotKnown)
{
    return Result::failure(ParameterWorker::RestoreFailure{std::move(text), std::move(written), std::move(readBack)});
}

// A failure after the first write: what was written before stays in the device.
QString afterWriting(const QString& text)
{
    // Adds a translated sentence, separated by one space, to a failure text raised once writing
    // has begun.
    return text + QLatin1Char(' ') + qtTrId("text_restore_written_before_stays");
}

// What a failed write of one section left in the device, for the user: where the device
// stopped and why, which parameters the section took before, and what that means for the two
// sections. `exception` is the safety exception code of the refusal, -1 for none.
QString sectionFailureText(int section, const Result& result, int exception, const RestorePlan& plan)
{
    // The pointer form of any_cast gives null when the result carries no WriteOutcome; both lists
    // are then empty and the stop address becomes 0.
    const auto* outcome = std::any_cast<SafetyMaster::WriteOutcome>(&result.value);
    const std::vector<SafetyParameter::Id> none;
    const auto& written = outcome ? outcome->written : none;
    const auto& unconfirmed = outcome ? outcome->unconfirmed : none;
    // The stop is the first parameter the device did not confirm; plan.nameAt and plan.valueAt
    // name it and its value.
    const uint16_t stop = unconfirmed.empty() ? 0 : unconfirmed.front().address;
    // A stop counts as a refusal only when the result forbids retrying and an exception code was
    // recorded; otherwise it is reported as unconfirmed.
    const bool refused = result.noRetry && exception >= 0;
    QStringList sentences;
    if (refused)
        sentences << qtTrId("text_restore_section_refused")
                         .arg(section)
                         .arg(plan.nameAt(stop), plan.valueAt(stop),
                              QString::fromStdString(String::From::SafetyException(static_cast<uint8_t>(exception))));
    else
        sentences << qtTrId("text_restore_section_unconfirmed").arg(section).arg(plan.nameAt(stop), plan.valueAt(stop));
    // Lists the parameters of this section the device confirmed before the stop.
    if (!written.empty())
        sentences << qtTrId("text_restore_section_took").arg(section).arg(plan.namesOf(written));
    // A refused block changes nothing: with nothing confirmed before it, the device is as it was.
    if (section == 0 && refused && written.empty())
        sentences << qtTrId("text_restore_nothing_changed");
    else
        sentences << qtTrId(section == 0 ? "text_restore_sections_differ_after_section_0"
                                         : "text_restore_sections_differ_after_section_1");
    // All sentences become one message, joined by spaces.
    return sentences.join(QLatin1Char(' '));
}

} // namespace

// The defaults block the current thread for a sleep and queue a posted step on this object's
// thread; because this is the timer's context, a step still queued when the object is destroyed
// never runs.
ParameterWorker::ParameterWorker(std::shared_ptr<SafetyMaster> safetyMaster)
    : m_safetyMaster(std::move(safetyMaster))
{
    m_timing.sleep = [](ParameterMs duration) { QThread::msleep(static_cast<unsigned long>(duration.count())); };
    m_timing.post = [this](ParameterMs delay, std::function<void()> step) {
        QTimer::singleShot(delay, this, std::move(step));
    };
}

ParameterWorker::~ParameterWorker() = default;

// Replaces only the functions that are set, so a caller can swap post alone and keep the default
// sleep.
void ParameterWorker::setTiming(Timing timing)
{
    if (timing.sleep)
        m_timing.sleep = std::move(timing.sleep);
    if (timing.post)
        m_timing.post = std::move(timing.post);
}

// Every queued step of this worker goes through the configured post, so replacing it changes how
// and when all of them run.
void ParameterWorker::post(ParameterMs delay, std::function<void()> step) { m_timing.post(delay, std::move(step)); }

void ParameterWorker::sleep(ParameterMs duration) const { m_timing.sleep(duration); }

QString ParameterWorker::checksumText(std::optional<uint32_t> checksum) { return SetupUtils::checksumText(checksum); }

// Compares the OldValue and NewValue roles of each row; only rows whose two values differ give an
// entry, holding the row, its key and the new value as text.
std::vector<ParameterWorker::ChangeEntry> ParameterWorker::changesOf(const ParameterListModel& model)
{
    std::vector<ChangeEntry> changes;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        const QVariant oldValue = model.data(index, ParameterListModel::OldValue);
        const QVariant newValue = model.data(index, ParameterListModel::NewValue);
        if (oldValue != newValue)
            changes.push_back({row, model.parameterKey(row), newValue.toString().toStdString()});
    }
    return changes;
}

// --- public slots (GUI thread) ---

void ParameterWorker::selectFM(int fm)
{
    // The slots run in the caller's thread and only capture values; the device work happens later
    // in the posted step.
    post(ParameterMs(0), [this, fm] { doSelectFM(fm); });
}

void ParameterWorker::loadValues(ParameterListModel* model, int range)
{
    if (!model)
        return;
    // The row keys are taken now, so rows the model gains or loses afterwards do not change this
    // request.
    ListRequest request{model->valueSink(), model->generation(), model->rowKeys(), range};
    post(ParameterMs(0), [this, request = std::move(request)] { doLoadValues(request); });
}

void ParameterWorker::loadValue(ParameterListModel* model, int index, int range)
{
    if (!model)
        return;
    ListRequest request{model->valueSink(), model->generation(), {}, range};
    const ParameterKey key = model->parameterKey(index);
    // A row whose key holds alternative 0 adds no row, and the posted step then reads nothing.
    if (key.index() != 0)
        request.rows.push_back({index, key});
    post(ParameterMs(0), [this, request = std::move(request)] { doLoadValue(request); });
}

void ParameterWorker::saveChanges(ParameterListModel* model, int range)
{
    if (!model)
        return;
    // The changes are taken at request time; later edits in the model need a new save.
    SaveRequest request{model->valueSink(), model->generation(), changesOf(*model), range};
    post(ParameterMs(0), [this, request = std::move(request)] { doSaveChanges(request); });
}

void ParameterWorker::saveAllToFile(DeviceFilePtr deviceFile, QString comment, QString reportFileName)
{
    post(ParameterMs(0), [this, deviceFile = std::move(deviceFile), comment = std::move(comment),
                           reportFileName = std::move(reportFileName)] { doSaveAllToFile(deviceFile, comment, reportFileName); });
}

// Only the device file is loaded here, in the caller's thread, so a missing device fails at once;
// the parameter and auto-learn files are loaded by the posted step, and success here means only
// that the restore was queued.
Result ParameterWorker::restoreFromFiles(QString deviceUUID, QString parameterUUID, QString autoLearnUUID)
{
    auto deviceFile = std::make_shared<DeviceFile>();
    if (!deviceFile->load(deviceUUID.toStdString()))
        return Result::failure();
    post(ParameterMs(0), [this, deviceFile, parameter = parameterUUID.toStdString(), autoLearn = autoLearnUUID.toStdString()] {
        doRestoreAllFromFile(deviceFile, parameter, autoLearn);
    });
    return Result::success();
}

void ParameterWorker::shutdown()
{
    // After this the entry steps find no safety master and return without work.
    m_safetyMaster.reset();
    emit hasShutdown();
}

// --- list operations (worker thread) ---

std::optional<QString> ParameterWorker::readValue(const ParameterKey& key, int range)
{
    // Objects are read through the Tavo service; safety keys are read from section 1 of the given
    // range. A failed read or an unknown alternative gives no value.
    if (const auto* id = std::get_if<uint16_t>(&key)) {
        auto object = Vexa::NetworkObject::Create(*id, m_safetyMaster->dataMap());
        if (!object->isValid() || !m_safetyMaster->tavoService()->read({object}).ok())
            return std::nullopt;
        return QString::fromStdString(object->toString());
    }
    SafetyDataMap map;
    // A range outside the measuring ranges falls back to index 0, so -1 reads range 0.
    map.setRange(static_cast<FlameMonitor::Range>(isMeasuringRangeIndex(range) ? range : 0));
    map.setSection(SafetyDataMap::Section::Section1);
    if (const auto* common = std::get_if<CommonParamId>(&key)) {
        SafetyParameter parameter(map.id(*common));
        if (!m_safetyMaster->read(parameter).ok())
            return std::nullopt;
        return QString::fromStdString(map.toString(*common, parameter));
    }
    if (const auto* safety = std::get_if<ParameterFile::SafetyKey>(&key)) {
        SafetyParameter parameter(map.id(safety->id));
        if (!m_safetyMaster->read(parameter).ok())
            return std::nullopt;
        return QString::fromStdString(map.toString(safety->id, parameter));
    }
    return std::nullopt;
}

void ParameterWorker::doLoadValue(const ListRequest& request)
{
    // Without a sink, a safety master or a valid range nothing is read and busy is not raised.
    if (!request.sink || !m_safetyMaster || !isMeasuringRangeIndex(request.range))
        return;
    setBusy(true);
    for (const auto& row : request.rows)
        if (const auto text = readValue(row.key, request.range))
            request.sink->setValues(request.generation, row.row, static_cast<FlameMonitor::Range>(request.range), *text, *text);
    setBusy(false);
}

// Sorts the rows into objects, common parameters and range parameters; objects are read one at a
// time, and each parameter group is read in one batch. Progress is weighted by the number of rows
// in each group.
void ParameterWorker::doLoadValues(const ListRequest& request)
{
    if (!request.sink || !m_safetyMaster || !isMeasuringRangeIndex(request.range))
        return;
    setBusy(true);
    emit workProgress(0);
    emit hasWorkProgressChanged(true);

    const auto range = static_cast<FlameMonitor::Range>(request.range);
    SafetyDataMap map;
    map.setRange(range);
    map.setSection(SafetyDataMap::Section::Section1);
    const auto dataMap = m_safetyMaster->dataMap();

    // Keeps the model row with its object so a value can be stored back into that row.
    struct ObjectRow {
        int row;
        std::shared_ptr<Vexa::NetworkObject> object;
    };
    std::vector<ObjectRow> objects;
    std::vector<int> commonRows, rangeRows;
    std::vector<CommonParamId> commonIds;
    std::vector<SafetyParamId> rangeIds;
    std::vector<SafetyParameter> common, ranged;
    // Rows holding any other key alternative are left out of every group and get no value.
    for (const auto& row : request.rows) {
        if (const auto* id = std::get_if<uint16_t>(&row.key)) {
            objects.push_back({row.row, Vexa::NetworkObject::Create(*id, dataMap)});
        } else if (const auto* c = std::get_if<CommonParamId>(&row.key)) {
            commonRows.push_back(row.row);
            commonIds.push_back(*c);
            common.emplace_back(map.id(*c));
        } else if (const auto* s = std::get_if<ParameterFile::SafetyKey>(&row.key)) {
            rangeRows.push_back(row.row);
            rangeIds.push_back(s->id);
            ranged.emplace_back(map.id(s->id));
        }
    }
    const double objectCount = static_cast<double>(objects.size());
    const double commonCount = static_cast<double>(common.size());
    const double rangeCount = static_cast<double>(ranged.size());
    // The floor of 1 keeps an empty request from dividing by zero. With 2 objects, 3 common and 5
    // range rows, total is 10 and progress stands at 20 after the objects.
    const double total = std::max(1.0, objectCount + commonCount + rangeCount);
    const auto store = [&](int row, const QString& text) { request.sink->setValues(request.generation, row, range, text, text); };

    for (size_t i = 0; i < objects.size(); ++i) {
        const auto& [row, object] = objects[i];
        if (object->isValid() && m_safetyMaster->tavoService()->read({object}).ok())
            store(row, QString::fromStdString(object->toString()));
        emit workProgress(static_cast<int>(100.0 * static_cast<double>(i + 1) / total));
    }

    // Exceptions during the batch reads show as a message until clearMessage at the end.
    m_safetyMaster->onException([this](int code) {
        setMessage(QStringLiteral("Safety-Exception:") + QString::fromStdString(String::From::SafetyException(code)));
    });
    // Continues after the objects: with p at 0.5 in the example, (3 * 0.5 + 2) * 100 / 10 gives
    // 35.
    m_safetyMaster->onProgress([this, commonCount, objectCount, total](float p) {
        emit workProgress(static_cast<int>((commonCount * static_cast<double>(p) + objectCount) * 100.0 / total));
    });
    if (!common.empty()) {
        (void)m_safetyMaster->read(common);
        for (size_t i = 0; i < common.size(); ++i)
            if (common[i].hasData())
                store(commonRows[i], QString::fromStdString(map.toString(commonIds[i], common[i])));
    }
    // Replaced before the second batch so its progress starts where the common batch ended, at 50
    // in the example.
    m_safetyMaster->onProgress([this, rangeCount, objectCount, commonCount, total](float p) {
        emit workProgress(static_cast<int>((rangeCount * static_cast<double>(p) + objectCount + commonCount) * 100.0 / total));
    });
    if (!ranged.empty()) {
        (void)m_safetyMaster->read(ranged);
        for (size_t i = 0; i < ranged.size(); ++i)
            if (ranged[i].hasData())
                store(rangeRows[i], QString::fromStdString(map.toString(rangeIds[i], ranged[i])));
    }
    clearMessage();
    // Removes the exception and progress callbacks installed above.
    SetupUtils::clearSafetyMasterCallbacks(m_safetyMaster);

    emit workProgress(100);
    // Holds 100 for ProgressHold, blocking this thread, before the bar is hidden and reset.
    sleep(ProgressHold);
    emit hasWorkProgressChanged(false);
    emit workProgress(0);
    setBusy(false);
}

// Writes each changed safety parameter at once, first to section 0 and then to section 1; objects
// are collected and written together at the end. The report names what was not written and what
// reached section 0 only.
void ParameterWorker::doSaveChanges(const SaveRequest& request)
{
    if (request.changes.empty() || !m_safetyMaster)
        return;
    setBusy(true);
    const auto dataMap = m_safetyMaster->dataMap();
    std::vector<std::shared_ptr<Vexa::NetworkObject>> objects;
    std::vector<QString> objectNames;
    QStringList notWritten, section0Only;

    SafetyDataMap map;
    for (const ChangeEntry& entry : request.changes) {
        const QString name = changeKeyName(entry.key);
        if (const auto* id = std::get_if<uint16_t>(&entry.key)) {
            auto object = Vexa::NetworkObject::Create(*id, dataMap);
            // An object whose text does not parse is reported as not written and is not sent.
            if (object->isValid() && object->fromString(entry.newText)) {
                objects.push_back(object);
                objectNames.push_back(name);
            } else {
                notWritten << name;
            }
            continue;
        }
        // A key holding alternative 0 is skipped and named in no report.
        if (entry.key.index() == 0)
            continue;
        // The map addresses ranges A to D only; any other range has no place in the device.
        if (!isMeasuringRangeIndex(request.range)) {
            notWritten << name;
            continue;
        }
        map.setRange(static_cast<FlameMonitor::Range>(request.range));
        const auto build = [&](SafetyDataMap::Section section) {
            map.setSection(section);
            if (const auto* common = std::get_if<CommonParamId>(&entry.key))
                return map.fromString(*common, entry.newText);
            return map.fromString(std::get<ParameterFile::SafetyKey>(entry.key).id, entry.newText);
        };
        // If section 0 fails, section 1 is not tried, so both sections keep the old value; if only
        // section 1 fails, the sections now differ.
        const SafetyParameter section0 = build(SafetyDataMap::Section::Section0);
        if (section0.size() == 0 || !m_safetyMaster->write(section0).ok()) {
            notWritten << name;
            continue;
        }
        const SafetyParameter section1 = build(SafetyDataMap::Section::Section1);
        if (section1.size() == 0 || !m_safetyMaster->write(section1).ok())
            section0Only << name;
    }
    // All objects go in one write, and a failure reports every one of them as not written.
    if (!objects.empty() && !m_safetyMaster->tavoService()->write(objects).ok())
        for (const QString& name : objectNames)
            notWritten << name;

    // The read-back is posted to run after ReloadDelay with its own copy of the request, so it
    // needs nothing else from this step.
    post(ReloadDelay, [this, request] { doReloadChanges(request); });

    QStringList report;
    if (!notWritten.isEmpty())
        report << QStringLiteral("Not written: %1").arg(notWritten.join(QStringLiteral(", ")));
    if (!section0Only.isEmpty())
        report << QStringLiteral("Written to section 0 only, section 1 keeps the old value: %1")
                      .arg(section0Only.join(QStringLiteral(", ")));
    // Success only when the report is empty; the lines are joined by newlines.
    emit taskSucceeded(report.isEmpty(), report.join(QLatin1Char('\n')));
    setBusy(false);
}

// Reads each changed key back and gives the sink the device value together with the text that was
// entered; a key that cannot be read leaves its row as it was.
void ParameterWorker::doReloadChanges(const SaveRequest& request)
{
    if (request.changes.empty() || !request.sink || !m_safetyMaster)
        return;
    setBusy(true);
    // The same fallback to range 0 as readValue, so the sink gets a valid range even for a request
    // with an invalid one.
    const auto range = static_cast<FlameMonitor::Range>(isMeasuringRangeIndex(request.range) ? request.range : 0);
    for (const ChangeEntry& entry : request.changes)
        if (const auto text = readValue(entry.key, request.range))
            request.sink->setValues(request.generation, entry.row, range, *text, QString::fromStdString(entry.newText));
    setBusy(false);
}

// Writes fm as a 16-bit value into SelectorObject; nothing is sent unless the object is two bytes
// long and fm lies within 0 to 0xFFFF, and the result of the write is ignored.
void ParameterWorker::doSelectFM(int fm)
{
    if (!m_safetyMaster)
        return;
    setBusy(true);
    auto object = Vexa::NetworkObject::Create(SelectorObject, m_safetyMaster->dataMap());
    if (object->isValid() && object->size() == 2 && fm >= 0 && fm <= 0xFFFF) {
        std::vector<uint8_t> bytes(2);
        DataStream stream(bytes);
        stream << static_cast<uint16_t>(fm);
        if (stream.isWriteOk() && object->setData(bytes))
            (void)m_safetyMaster->tavoService()->write({object});
    }
    setBusy(false);
}

// --- save-all (worker thread) ---

Result ParameterWorker::readForSave(SafetyParameters::All& record, std::vector<std::shared_ptr<AutoLearn::Data>>& history,
                                    std::array<std::shared_ptr<AutoLearn::Data>, 4>& basis,
                                    const FlameMonitor::DeviceType& type)
{
    // Reads in a fixed order: all safety parameters, the device settings, the auto-learn slots,
    // then basis data per range. The first failure is returned at once, leaving the outputs partly
    // filled.
    if (Result r = SetupUtils::readAllSafety(m_safetyMaster.get(), record, false,
                                             [this](float percent) { emit workProgress(static_cast<int>(percent)); });
        !r.ok())
        return r;
    const auto service = m_safetyMaster->tavoService();
    const auto dataMap = m_safetyMaster->dataMap();
    if (Result r = SetupUtils::readDeviceSettings(service, dataMap, record); !r.ok())
        return r;

    history.clear();
    basis = {};
    AutoLearn::Reader reader(service, dataMap);
    // The flame and the background set of a slot stay together in one entry, so that a restore
    // puts both back into one slot (entry j goes to slots j and j + 100).
    for (uint32_t slot = 0; slot < kParameterStorageSlots; ++slot) {
        auto data = std::make_shared<AutoLearn::Data>();
        reader.setData(data);
        // Both sets of a slot are read; a failure of either ends the whole read.
        for (const int set : {AutoLearn::Flame, AutoLearn::Backlight})
            if (Result r = reader.receiveDataSet(slot, set, AutoLearn::External); !r.ok())
                return r;
        // A slot with neither set valid adds no entry.
        if (data->flame.valid || data->backlight.valid)
            history.push_back(data);
    }
    for (const FlameMonitor::Range range : type.availableRanges()) {
        const auto r = static_cast<size_t>(range);
        // Ranges beyond the four basis entries are skipped.
        if (r >= basis.size())
            continue;
        auto data = std::make_shared<AutoLearn::Data>();
        reader.setData(data);
        if (Result result = reader.receiveBasisLearnData(static_cast<uint16_t>(range)); !result.ok())
            return result;
        basis[r] = data;
    }
    return Result::success();
}

// Everything a save-all carries from one of its steps to the next.
struct ParameterWorker::SaveAllJob {
    DeviceFilePtr deviceFile;
    QString comment;
    QString reportFileName;
    std::string parameterId;
    std::string autoLearnId;
    Time::Point now{};
    FlameMonitor::DeviceType type{0};
    SafetyParameters::All record;
    std::vector<std::shared_ptr<AutoLearn::Data>> history;
    std::array<std::shared_ptr<AutoLearn::Data>, 4> basis{};
    // Counts the reads so far; saveAllAttempt raises it before each read and stops retrying at
    // SaveAttempts.
    int attempt = 0;
    ParameterMs waited{0}; // for the connection, since the last failed attempt
    // The result of the latest read; it starts as a failure and decides what finishSaveAll writes.
    Result read = Result::failure();
};

// A failure marked noRetry ends the job. With a live connection the read is repeated; a lost
// connection is waited for until waited reaches ConnectionWaitLimit; any other state gives up.
ParameterWorker::SaveRepeat ParameterWorker::mayRepeatSave(const Result& failure, ParameterMs waited) const
{
    if (failure.noRetry)
        return SaveRepeat::GiveUp;
    using State = Vexa::TavoService::ConnectionState;
    switch (m_safetyMaster->tavoService()->state()) {
    case State::Connected:
        return SaveRepeat::Repeat;
    case State::ConnectionLost:
        return waited < ConnectionWaitLimit ? SaveRepeat::WaitForConnection : SaveRepeat::GiveUp;
    case State::SessionLost: // only a new login cures it, and that is not this job's to do
    case State::NotRunning:
        break;
    }
    return SaveRepeat::GiveUp;
}

void ParameterWorker::doSaveAllToFile(DeviceFilePtr deviceFile, const QString& comment, const QString& reportFileName)
{
    if (!deviceFile || !m_safetyMaster)
        return;
    setBusy(true);
    emit workProgress(0);
    emit hasWorkProgressChanged(true);

    auto job = std::make_shared<SaveAllJob>();
    // Both ids are made once per job, so every retry saves under the same ids.
    job->parameterId = HistoryId::create().toStdString();
    job->autoLearnId = HistoryId::create().toStdString();
    // One timestamp dates both files.
    job->now = Time::now();
    job->type = FlameMonitor::DeviceType(deviceFile->deviceTypeNumber);
    job->deviceFile = std::move(deviceFile);
    job->comment = comment;
    job->reportFileName = reportFileName;
    // The first attempt runs in this step; later ones are posted.
    saveAllAttempt(job);
}

void ParameterWorker::saveAllAttempt(const std::shared_ptr<SaveAllJob>& job)
{
    ++job->attempt;
    // The wait for the connection counts from the latest failed attempt, not from the start of the
    // job.
    job->waited = ParameterMs(0);
    job->read = readForSave(job->record, job->history, job->basis, job->type);
    // A success finishes the job, and so does a failure on the last allowed attempt.
    if (job->read.ok() || job->attempt == SaveAttempts)
        finishSaveAll(*job);
    else
        repeatSaveAll(job);
}

void ParameterWorker::repeatSaveAll(const std::shared_ptr<SaveAllJob>& job)
{
    // The waits are posted steps: the shared worker thread stays free meanwhile, also for the
    // jobs that bring the link or the session back.
    switch (mayRepeatSave(job->read, job->waited)) {
    case SaveRepeat::Repeat:
        post(RetryPause, [this, job] { saveAllAttempt(job); });
        return;
    case SaveRepeat::WaitForConnection:
        // Each poll adds ConnectionPoll, so after k polls waited is k times ConnectionPoll and the
        // limit ends the wait after a bounded number of polls.
        job->waited += ConnectionPoll;
        post(ConnectionPoll, [this, job] { repeatSaveAll(job); });
        return;
    case SaveRepeat::GiveUp:
        break;
    }
    finishSaveAll(*job);
}

void ParameterWorker::finishSaveAll(const SaveAllJob& job)
{
    const DeviceFilePtr& deviceFile = job.deviceFile;
    const SafetyParameters::All& record = job.record;
    const std::string& parameterId = job.parameterId;
    const std::string& autoLearnId = job.autoLearnId;
    QStringList failures;
    QStringList notes;
    // A failed read writes no file, so no partial set is stored.
    if (!job.read.ok()) {
        failures << QStringLiteral("The device could not be read; nothing was saved.");
    } else {
        ParameterFile set;
        set.setId(parameterId);
        set.setDeviceId(deviceFile->id);
        set.setDisplayName(job.comment.toStdString());
        set.setDate(job.now);
        set.setGroups(deviceFile->selectedGroups);
        // The one record read from the device is passed for both arguments.
        set.setParameters(record, record);
        // A set is kept for restoring: what a restore would refuse is said now, not then.
        if (const RestorePlan check = RestorePlan::build(set, record); !check.ok())
            notes << qtTrId("text_save_not_restorable").arg(check.faultText());

        AutoLearn::File autoLearn;
        autoLearn.setId(autoLearnId);
        autoLearn.setDeviceId(deviceFile->id);
        autoLearn.setDisplayName(job.comment.toStdString());
        autoLearn.setDate(job.now);
        autoLearn.autoLearn = job.history;
        for (size_t r = 0; r < job.basis.size(); ++r)
            if (job.basis[r])
                autoLearn.setBasisLearnData(static_cast<uint16_t>(r), job.basis[r]);

        // Each file is saved on its own; the device file gets an id only when that file was saved,
        // and it is saved even if another file failed.
        if (set.save())
            deviceFile->addParameterSet(parameterId);
        else
            failures << QStringLiteral("The parameter set could not be saved.");
        if (autoLearn.save())
            deviceFile->addAutoLearnDataSet(autoLearnId);
        else
            failures << QStringLiteral("The auto-learn file could not be saved.");
        if (!deviceFile->save())
            failures << QStringLiteral("The device file could not be saved.");
        // The report comes last, once everything it shows has been read and stored.
        if (!job.reportFileName.isEmpty()) {
            const ParameterReport::DeviceInfo device{deviceFile->deviceTypeNumber, deviceFile->deviceName,
                                                     deviceFile->serialNumber};
            // The same record as old and new, so no row shows an old and a new value.
            if (!ParameterReport::writeChanges(job.reportFileName.toStdString(), device, record, record))
                failures << QStringLiteral("The report could not be written.");
        }
    }
    // Failures come before notes; notes alone do not make the task fail.
    emit taskSucceeded(failures.isEmpty(), (failures + notes).join(QLatin1Char('\n')));
    emit hasWorkProgressChanged(false);
    emit workProgress(0);
    setBusy(false);
}

// --- restore (worker thread) ---

void ParameterWorker::finishRestore(Result result)
{
    // The restore's callbacks capture locals of doRestoreAllFromFile by reference, so they are
    // removed before the result goes out; every return after they are set up passes through here.
    SetupUtils::clearSafetyMasterCallbacks(m_safetyMaster);
    emit transferResult(std::move(result));
}

void ParameterWorker::doRestoreAllFromFile(DeviceFilePtr deviceFile, const std::string& parameterUUID,
                                           const std::string& autoLearnUUID)
{
    if (!deviceFile || !m_safetyMaster)
        return;
    // Both checksums show as not known until the restore reaches them.
    emit transferCheckSums(kChecksumNotKnown, kChecksumNotKnown);
    const FlameMonitor::DeviceType type(deviceFile->deviceTypeNumber);
    const auto service = m_safetyMaster->tavoService();
    const auto dataMap = m_safetyMaster->dataMap();

    SafetyParameters::All current;
    // The current settings feed the plan and the settings objects, so nothing is written if they
    // cannot be read.
    if (!SetupUtils::readDeviceSettings(service, dataMap, current).ok())
        return finishRestore(restoreFailure(qtTrId("text_restore_device_settings_unread")));

    // Everything is loaded and checked before the first write.
    ParameterFile set;
    // An empty parameter id loads no file, and the plan is built from an empty set.
    if (!parameterUUID.empty() && !set.load(parameterUUID))
        return finishRestore(restoreFailure(qtTrId("text_restore_set_unreadable")));
    const RestorePlan plan = RestorePlan::build(set, current);
    if (!plan.ok())
        return finishRestore(restoreFailure(qtTrId("text_restore_refused").arg(plan.faultText())));
    AutoLearn::File autoLearn;
    if (!autoLearnUUID.empty() && !autoLearn.load(autoLearnUUID))
        return finishRestore(restoreFailure(qtTrId("text_restore_autolearn_unreadable")));
    // More entries than slots are refused before anything is written.
    if (autoLearn.autoLearn.size() > static_cast<size_t>(kParameterStorageSlots))
        return finishRestore(restoreFailure(
            qtTrId("text_restore_autolearn_too_many").arg(autoLearn.autoLearn.size()).arg(kParameterStorageSlots)));
    const auto settingObjects = SetupUtils::createDeviceSettingsObjects(dataMap, current, plan.target);
    const auto ranges = type.availableRanges();

    // One step per range, two per auto-learn entry, one per settings object and one per parameter
    // of each section. With 4 ranges, 3 entries, 5 objects and 20 parameters per section, total is
    // 4 + 6 + 5 + 40 = 55.
    const double total = std::max(1.0, static_cast<double>(ranges.size() + 2 * autoLearn.autoLearn.size() + settingObjects.size() +
                                                           plan.section1.size() + plan.section0.size()));
    double done = 0;
    const auto progress = [this, &done, total] { emit transferProgress(static_cast<float>(done * 100.0 / total)); };

    // -1 means no exception; it is reset before each section, so a failure reports only the code
    // raised during that section.
    int lastException = -1;
    m_safetyMaster->onException([&lastException](int code) { lastException = code; });
    // Progress within a section moves from done up to done plus the section's size; done grows by
    // the whole section even when the write fails.
    const auto writeSection = [&](const std::vector<SafetyParameter>& list) {
        const double batch = static_cast<double>(list.size());
        m_safetyMaster->onProgress([this, batch, &done, total](float p) {
            emit transferProgress(static_cast<float>((batch * static_cast<double>(p) + done) * 100.0 / total));
        });
        lastException = -1;
        const Result result = list.empty() ? Result::success() : m_safetyMaster->write(list);
        done += batch;
        return result;
    };
    // Section 0 is written first; a failure there means section 1 is never written.
    if (const Result r = writeSection(plan.section0); !r.ok())
        return finishRestore(restoreFailure(sectionFailureText(0, r, lastException, plan)));
    // SectionPause blocks this thread between the two sections.
    sleep(SectionPause);
    if (const Result r = writeSection(plan.section1); !r.ok())
        return finishRestore(restoreFailure(sectionFailureText(1, r, lastException, plan)));

    // Each settings object is written alone, so a refusal names the object and its value, and the
    // objects after it are not sent.
    for (const auto& object : settingObjects) {
        if (Result r = service->write({object}); !r.ok())
            return finishRestore(restoreFailure(afterWriting(qtTrId("text_restore_object_refused")
                                                                 .arg(RestorePlan::objectName(object->id()),
                                                                      QString::fromStdString(object->toString())))));
        done += 1;
        progress();
    }

    AutoLearn::Reader reader(service, dataMap);
    for (size_t j = 0; j < autoLearn.autoLearn.size(); ++j) {
        // Both sets of entry j go to slot j, and each counts one progress step.
        for (const int setIndex : {AutoLearn::Flame, AutoLearn::Backlight}) {
            reader.setData(autoLearn.autoLearnData(j));
            const Result r = reader.sendDataSet(static_cast<uint32_t>(j), setIndex);
            done += 1;
            progress();
            if (!r.ok())
                return finishRestore(restoreFailure(afterWriting(qtTrId("text_restore_autolearn_failed").arg(j + 1))));
        }
    }
    for (const FlameMonitor::Range range : ranges) {
        const auto r = static_cast<size_t>(range);
        // A range without basis data sends nothing but still counts its progress step; the reader
        // gets a copy of the stored data.
        if (r < autoLearn.basisLearn.size() && autoLearn.basisLearn[r]) {
            reader.setData(std::make_shared<AutoLearn::Data>(*autoLearn.basisLearn[r]));
            if (!reader.sendLearnData(static_cast<uint16_t>(range)).ok())
                return finishRestore(restoreFailure(afterWriting(qtTrId("text_restore_basis_learn_failed")
                                                                     .arg(QChar(QLatin1Char('A').unicode() + static_cast<char16_t>(r))))));
        }
        done += 1;
        progress();
    }

    // The store function runs only after every write has succeeded, followed by a pause before the
    // read-back.
    if (!service->execute(StoreParametersFunction).ok())
        return finishRestore(restoreFailure(afterWriting(qtTrId("text_restore_store_failed"))));
    sleep(SectionPause);

    SafetyParameters::All readBack;
    // Reads back all safety parameters and the device settings into one record.
    if (!SetupUtils::readAllSafety(m_safetyMaster.get(), readBack, false, [this](float percent) { emit readBackProgress(percent); })
             .ok() ||
        !SetupUtils::readDeviceSettings(service, dataMap, readBack).ok())
        return finishRestore(restoreFailure(afterWriting(qtTrId("text_restore_read_back_failed"))));

    // What the device should hold now: what it reads back, with every value written put in.
    SafetyParameters::All expected = readBack;
    // The expected record is the read-back with the changed settings and the plan's safety values
    // put in, and its checksum is shown as the written one.
    SetupUtils::copyChangedSettings(current, plan.target, expected);
    plan.applySafetyValues(expected);
    const QString written = checksumText(SetupUtils::safetyParameterChecksumAsRead(expected));
    emit transferCheckSums(written, kChecksumNotKnown);

    auto checksumObject = Vexa::NetworkObject::Create(ChecksumObject, dataMap);
    if (!checksumObject->isValid() || !service->read({checksumObject}).ok())
        return finishRestore(restoreFailure(afterWriting(qtTrId("text_restore_checksum_unread")), written));
    // A checksum object shorter than four bytes counts as 0.
    const uint32_t deviceChecksum = checksumObject->data().size() >= 4 ? checksumObject->to<uint32_t>() : 0;
    const QString readBackText = checksumText(deviceChecksum);
    emit transferCheckSums(written, readBackText);
    // The two checksum texts are compared; a difference fails with both texts attached.
    if (readBackText != written)
        return finishRestore(restoreFailure(afterWriting(qtTrId("text_restore_checksum_differs")), written, readBackText));
    finishRestore(Result::success());
}

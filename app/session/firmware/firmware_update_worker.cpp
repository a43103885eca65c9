/*
 * Drives a firmware update from the worker's own thread. The public entry points post the prepare
 * and update bodies through a zero-delay timer. A preparation sets busy, checks the session and
 * verifies each file, then talks to the device over the held SafetyMaster and ends by emitting
 * startUpdateDS or startUpdateFM. The update bodies reload the file, wait for bootloader ports,
 * send the m_sfb image with YModem, and follow the device through its resets over fresh USB links
 * with plain clients. Every wait goes through pause(), which reads the atomic cancel flag, so
 * cancel() from another thread ends a wait within one 100 ms slice.
 */
#include "session/firmware/firmware_update_worker.h"

#include "session/ymodem_sender.h"

#include "link/connection.h"
#include "link/data_stream.h"
#include "objects/data_map.h"
#include "objects/interface_scanner.h"
#include "objects/network_object.h"
#include "objects/safety_data_map.h"
#include "objects/safety_master.h"
#include "objects/tavo_client.h"
#include "services/firmware_file.h"
#include "services/orvan_update_client.h"

#include <QByteArray>
#include <QDebug>
#include <QTimer>

#include <algorithm>

namespace {

// A long pause is slept in slices of this, so that a cancel ends it soon.
constexpr std::chrono::milliseconds FirmwareWorkerPauseSlice{100};

// Why a preparation failed, as translation ids: the stage shows them in the user's language.
const char* const kPreparationNoSession = QT_TRID_NOOP("text_firmware_preparation_no_session");
const char* const kPreparationFileUnverified = QT_TRID_NOOP("text_firmware_preparation_file_unverified");
const char* const kPreparationNoUpdateMode = QT_TRID_NOOP("text_firmware_preparation_no_update_mode");
const char* const kPreparationCanceled = QT_TRID_NOOP("text_firmware_preparation_canceled");
const char* const kPreparationNotEnabled = QT_TRID_NOOP("text_firmware_preparation_not_enabled");

} // namespace

// The certificate store is taken from the session's client here, while the session is still held.
// loadFirmwareFile builds every FirmwareFile on m_certificates, so files still verify after
// releaseSession().
FirmwareUpdateWorker::FirmwareUpdateWorker(std::shared_ptr<SafetyMaster> safetyMaster, bool hasBLE,
                                           FirmwareUpdate::Environment environment)
    : m_safetyMaster(std::move(safetyMaster))
    , m_hasBLE(hasBLE)
    , m_environment(std::move(environment))
{
    // With no session the store stays default and m_safetyMaster stays null, so beginPreparation
    // fails with kPreparationNoSession.
    if (!m_safetyMaster) {
        qDebug() << "FirmwareUpdateWorker::FirmwareUpdateWorker: the device session is gone";
        return;
    }
    if (auto client = m_safetyMaster->tavoClient())
        m_certificates = client->certStore();
}

FirmwareUpdateWorker::~FirmwareUpdateWorker() = default;

void FirmwareUpdateWorker::prepareUpdateDS(const QString& pathDS)
{
    // The zero-delay single shot with `this` as context runs the body in the thread this worker
    // lives in, and is dropped if the worker is destroyed first. The path is captured by value.
    QTimer::singleShot(0, this, [this, pathDS] { prepareDS(pathDS); });
}

void FirmwareUpdateWorker::prepareUpdateAll(const QString& pathDS, const QString& pathFM)
{
    QTimer::singleShot(0, this, [this, pathDS, pathFM] { prepareAll(pathDS, pathFM); });
}

void FirmwareUpdateWorker::prepareUpdateFM(const QString& pathFM)
{
    QTimer::singleShot(0, this, [this, pathFM] { prepareFM(pathFM); });
}

void FirmwareUpdateWorker::runUpdateDS(const QString& path)
{
    QTimer::singleShot(0, this, [this, path] { updateDS(path); });
}

void FirmwareUpdateWorker::runUpdateFM(const QString& path)
{
    QTimer::singleShot(0, this, [this, path] { updateFM(path); });
}

// Only sets the flag: the running body stops at its next pause() or isCancelled() check, and
// nothing clears the flag again.
void FirmwareUpdateWorker::cancel() { m_cancelled.store(true); }

void FirmwareUpdateWorker::shutdown()
{
    // Cancels any further waits, drops the worker's session reference, then reports hasShutdown.
    m_cancelled.store(true);
    releaseSession();
    emit hasShutdown();
}

// --- Preparations -------------------------------------------------------------------------

bool FirmwareUpdateWorker::failPreparation(const char* whyId)
{
    // The message is the translation id itself, not a translated text; the stage turns it into the
    // user's language.
    const QString why = QString::fromLatin1(whyId);
    qDebug() << "FirmwareUpdateWorker: preparation failed:" << why;
    emit taskSucceeded(false, why);
    setBusy(false);
    // Always false, so each caller can end with return failPreparation(...) and pass the failure
    // up.
    return false;
}

bool FirmwareUpdateWorker::loadsAndVerifies(const QString& path) { return loadFirmwareFile(path).ok(); }

// What every preparation starts with: busy, a live session, and each file loaded and verified
// before the device is touched.
bool FirmwareUpdateWorker::beginPreparation(std::initializer_list<QString> paths)
{
    // Busy is set before any check, so failPreparation's setBusy(false) always balances it.
    setBusy(true);
    if (!m_safetyMaster)
        return failPreparation(kPreparationNoSession);
    // Stops at the first file that fails. Each load clears and refills m_sfb and m_hcd, so after
    // the loop they hold the last path's images; for prepareAll's {pathFM, pathDS} that is pathDS.
    for (const QString& path : paths) {
        if (!loadsAndVerifies(path))
            return failPreparation(kPreparationFileUnverified);
    }
    return true;
}

// How the preparations of an update that includes the diagnostic processor end: the device is
// put into its update mode, and without Bluetooth the session is released for the bootloader.
bool FirmwareUpdateWorker::startDeviceUpdateMode()
{
    // Without Bluetooth the session is dropped here. With Bluetooth it is kept, because updateDS
    // sends m_hcd over its container-transfer client before releasing it.
    if (!startDeviceUpdate().ok())
        return failPreparation(kPreparationNoUpdateMode);
    if (!m_hasBLE)
        releaseSession();
    emit startUpdateDS();
    setBusy(false);
    return true;
}

bool FirmwareUpdateWorker::prepareDS(const QString& pathDS)
{
    return beginPreparation({pathDS}) && startDeviceUpdateMode();
}

bool FirmwareUpdateWorker::prepareAll(const QString& pathDS, const QString& pathFM)
{
    if (!beginPreparation({pathFM, pathDS}))
        return false;
    // The enable result is kept but not checked yet. The pause and the mode read happen either
    // way, and both a failed enable and a mode other than ModeUpdateEnabled give the same
    // kPreparationNotEnabled.
    const Result enabled = enableUpdate();
    // A cancel during the EnablePauseMs (500 ms) pause ends the preparation as canceled.
    if (!pause(EnablePauseMs))
        return failPreparation(kPreparationCanceled);
    const uint16_t mode = readSystemMode();
    qDebug() << "FirmwareUpdateWorker::prepareUpdateAll: system mode:" << mode;
    // readSystemMode returns 0 on any read failure, so a lost read fails here too; for example,
    // the enable succeeded but the mode reads 0.
    if (mode != ModeUpdateEnabled || !enabled.ok())
        return failPreparation(kPreparationNotEnabled);
    return startDeviceUpdateMode();
}

bool FirmwareUpdateWorker::prepareFM(const QString& pathFM)
{
    if (!beginPreparation({pathFM}))
        return false;
    // Unlike prepareAll, a failed enable ends the preparation at once, before the pause.
    if (!enableUpdate().ok())
        return failPreparation(kPreparationNotEnabled);
    if (!pause(EnablePauseMs))
        return failPreparation(kPreparationCanceled);
    const uint16_t mode = readSystemMode();
    qDebug() << "FirmwareUpdateWorker::prepareUpdateFM: system mode:" << mode;
    if (mode != ModeUpdateEnabled)
        return failPreparation(kPreparationNotEnabled);
    // This path always drops the session, with or without Bluetooth, because updateFM only uses
    // plain links.
    releaseSession();
    emit startUpdateFM();
    setBusy(false);
    return true;
}

// --- The updates --------------------------------------------------------------------------

void FirmwareUpdateWorker::updateDS(const QString& path)
{
    // Each step is reported (step, true) as it starts and (step, false) when it fails, which ends
    // the update. The last step's success comes from checkVersionDS.
    const auto report = [this](int step, bool ok) { emit updateStepDSChanged(step, ok); };
    // The file is loaded again so m_sfb and m_hcd hold this path's images. A bad file is reported
    // as a BLEUpload failure even without Bluetooth.
    if (!loadFirmwareFile(path).ok())
        return report(BLEUpload, false);

    if (m_hasBLE) {
        report(BLEUpload, true);
        // A missing session, client or transfer client leaves sent false and fails BLEUpload.
        std::shared_ptr<Vexa::TavoClient> client = m_safetyMaster ? m_safetyMaster->tavoClient() : nullptr;
        std::shared_ptr<Vexa::ContainerTransferClient> transfer = client ? client->containerTransferClient() : nullptr;
        bool sent = false;
        if (transfer) {
            OrvanUpdateClient bluetooth(transfer);
            bluetooth.setUpdateData(m_hcd);
            sent = bluetooth.sendUpdate().ok();
        }
        if (!sent) {
            qDebug() << "FirmwareUpdateWorker::updateDS: ble upload failed";
            return report(BLEUpload, false);
        }
        // Once the Bluetooth image is sent, the session is dropped before the wait for the
        // bootloader port.
        releaseSession();
    }

    report(Connect, true);
    if (!findUpdatePort()) {
        qDebug() << "FirmwareUpdateWorker::updateDS: ds not found";
        return report(Connect, false);
    }
    // Resets the progress to 0 of 100 before the upload's own progress arrives.
    emit uploadProgress(0, 100);
    report(Upload, true);
    if (!uploadUpdateFile()) {
        qDebug() << "FirmwareUpdateWorker::updateDS: ds upload failed";
        return report(Upload, false);
    }
    report(Reboot, true);
    // The reboot counts only when the link first disappears and then comes back. Each wait is
    // bounded by WaitLimit (600000 ms, ten minutes).
    if (!waitForDeviceGone() || !waitForDevicePresent()) {
        qDebug() << "FirmwareUpdateWorker::updateDS: device did not come back";
        return report(Reboot, false);
    }
    // On success, checkVersionDS emits the versions and (Check, true) itself; only a failure is
    // reported here.
    if (!checkVersionDS()) {
        qDebug() << "FirmwareUpdateWorker::updateDS: version check failed";
        report(Check, false);
    }
}

void FirmwareUpdateWorker::updateFM(const QString& path)
{
    const auto report = [this](int step, bool ok) { emit updateStepFMChanged(step, ok); };
    if (!loadFirmwareFile(path).ok())
        return report(FirstReset, false);

    report(FirstReset, true);
    if (!waitForDeviceGone() || !waitForDevicePresent()) {
        qDebug() << "FirmwareUpdateWorker::updateFM: no reset seen";
        return report(FirstReset, false);
    }
    report(SecondResetAndConnectFM1, true);
    if (!findUpdatePort()) {
        qDebug() << "FirmwareUpdateWorker::updateFM: fm1 not found";
        return report(SecondResetAndConnectFM1, false);
    }

    emit uploadProgress(0, 100);
    // The first processor's serial number, used below to tell its port from the second one.
    const QString firstSerial = m_updatePort.serialNumber;
    report(UploadFM1, true);
    if (!uploadUpdateFile()) {
        qDebug() << "FirmwareUpdateWorker::updateFM: fm1 upload failed";
        return report(UploadFM1, false);
    }

    report(ConnectFM2, true);
    // The user moves the cable: first the ports go, then the other processor's comes.
    const auto unplugDeadline = deadlineIn(WaitLimit);
    // The body is empty: the condition polls every PortPollMs until no port is listed, the
    // deadline passes, or a cancel makes pause() false. A time-out here is not a failure;
    // findUpdatePort decides next.
    while (!m_environment.findPorts().isEmpty() && !passed(unplugDeadline) && pause(PortPollMs)) {
    }
    bool found = !isCancelled() && findUpdatePort();
    bool wrongShown = false;
    const auto moveDeadline = deadlineIn(WaitLimit);
    // A port with the first serial means the cable is still on the first processor. The warning is
    // emitted once, and the loop polls again until a different serial appears, the deadline passes
    // or a cancel comes. For example, serials A, A, B give one warning and leave the loop with
    // found true on B.
    while (found && m_updatePort.serialNumber == firstSerial) {
        if (!wrongShown) {
            emit wrongFMConncted(true);
            wrongShown = true;
        }
        found = !passed(moveDeadline) && pause(PortPollMs) && findUpdatePort();
    }
    if (!found) {
        qDebug() << "FirmwareUpdateWorker::updateFM: fm2 not found";
        return report(ConnectFM2, false);
    }

    emit wrongFMConncted(false);
    emit uploadProgress(0, 100);
    report(UploadFM2, true);
    if (!uploadUpdateFile()) {
        qDebug() << "FirmwareUpdateWorker::updateFM: fm2 upload failed";
        return report(UploadFM2, false);
    }

    report(ConnectDS, true);
    // The device must come back and settle in ModeUpdated. Reads of 0 or ModeUpdateEnabled are
    // waited through as transient.
    if (!waitForDevicePresent() || !waitForSystemMode(ModeUpdated, {0, ModeUpdateEnabled})) {
        qDebug() << "FirmwareUpdateWorker::updateFM: sys mode after update";
        return report(ConnectDS, false);
    }
    report(ThirdReset, true);
    // After the last reset only 0 is transient, and the mode must end at ModeRunning.
    if (!waitForDeviceGone() || !waitForDevicePresent() || !waitForSystemMode(ModeRunning, {0})) {
        qDebug() << "FirmwareUpdateWorker::updateFM: sys mode after last reset";
        return report(ThirdReset, false);
    }
    report(CheckFM, true);
    if (!checkVersionFM()) {
        qDebug() << "FirmwareUpdateWorker::updateFM: version check failed";
        report(CheckFM, false);
    }
}

// --- Single operations --------------------------------------------------------------------

Result FirmwareUpdateWorker::loadFirmwareFile(const QString& path)
{
    // Both images are cleared first, so a failed load leaves them empty. A type of 0 counts as
    // invalid. The version is stored only for the DS or FM type, and the other version keeps its
    // old value.
    m_sfb.clear();
    m_hcd.clear();
    FirmwareFile file(m_certificates);
    if (!file.openFile(path.toUtf8().toStdString()) || file.type() == 0) {
        qDebug() << "FirmwareUpdateWorker::loadFirmwareFile: not a valid firmware file:" << path;
        return Result::failure();
    }
    if (file.type() == FirmwareFile::DS)
        m_versionDS = file.version();
    else if (file.type() == FirmwareFile::FM)
        m_versionFM = file.version();
    const auto sfb = file.updateData(FirmwareFile::Sfb);
    const auto hcd = file.updateData(FirmwareFile::Hcd);
    m_sfb.assign(sfb.begin(), sfb.end());
    m_hcd.assign(hcd.begin(), hcd.end());
    return Result::success();
}

std::optional<uint32_t> FirmwareUpdateWorker::readValue(Vexa::TavoClient& client, uint16_t id)
{
    // The object gets a fresh DataMap rather than the session's map, because this read runs over a
    // plain client.
    auto object = Vexa::NetworkObject::Create(id, Vexa::DataMap::create());
    if (!object->isValid() || !client.read({object}).ok())
        return std::nullopt;
    DataStream stream(object->data());
    // Four bytes or more are read as a 32-bit value, and anything shorter as 16 bits widened. A
    // stream read error gives nullopt, for example with a 1-byte reply.
    if (object->data().size() >= 4) {
        uint32_t value = 0;
        stream >> value;
        return stream.isReadOk() ? std::optional<uint32_t>(value) : std::nullopt;
    }
    uint16_t value = 0;
    stream >> value;
    return stream.isReadOk() ? std::optional<uint32_t>(value) : std::nullopt;
}

uint16_t FirmwareUpdateWorker::readSystemMode()
{
    // Every failure gives 0: no session, no client, an invalid object, a failed read or a short
    // reply. Callers compare the result with ModeUpdateEnabled (8) and so treat 0 as not enabled.
    if (!m_safetyMaster)
        return 0;
    auto client = m_safetyMaster->tavoClient();
    if (!client)
        return 0;
    auto object = Vexa::NetworkObject::Create(SystemModeObject, m_safetyMaster->dataMap());
    if (!object->isValid() || !client->read({object}).ok())
        return 0;
    DataStream stream(object->data());
    uint16_t mode = 0;
    stream >> mode;
    return stream.isReadOk() ? mode : 0;
}

Result FirmwareUpdateWorker::enableUpdate()
{
    if (!m_safetyMaster)
        return Result::failure();
    // UpdateEnable is written as "true" to Section0, then to Section1. A Section0 failure returns
    // its result without touching Section1.
    SafetyDataMap map;
    map.setSection(SafetyDataMap::Section::Section0);
    const Result first = m_safetyMaster->write(map.fromString(SafetyParamId::UpdateEnable, "true"));
    if (!first.ok())
        return first;
    map.setSection(SafetyDataMap::Section::Section1);
    return m_safetyMaster->write(map.fromString(SafetyParamId::UpdateEnable, "true"));
}

Result FirmwareUpdateWorker::startDeviceUpdate()
{
    if (!m_safetyMaster || !m_safetyMaster->tavoClient())
        return Result::failure();
    return m_safetyMaster->tavoClient()->execute(StartUpdateObject, m_safetyMaster->dataMap());
}

// Drops only the worker's reference; the SafetyMaster lives on while any other holder keeps it.
void FirmwareUpdateWorker::releaseSession() { m_safetyMaster.reset(); }

bool FirmwareUpdateWorker::findUpdatePort()
{
    // Polls every PortPollMs (500 ms) up to WaitLimit, which is about 1200 looks, and takes the
    // first listed port. A cancel ends it with false.
    const auto deadline = deadlineIn(WaitLimit);
    for (;;) {
        const QList<FirmwareUpdate::BootloaderPort> ports = m_environment.findPorts();
        if (!ports.isEmpty()) {
            m_updatePort = ports.first();
            return true;
        }
        if (passed(deadline) || !pause(PortPollMs))
            return false;
    }
}

bool FirmwareUpdateWorker::uploadUpdateFile()
{
    // A cancel is checked before the port is opened, so a cancelled update sends nothing.
    if (isCancelled())
        return false;
    YModem::Sender sender(m_environment.makePort());
    if (!sender.openPort(m_updatePort.systemLocation))
        return false;
    // The progress connection lives only as long as the local sender, which is this one upload.
    connect(&sender, &YModem::Sender::progress, this, &FirmwareUpdateWorker::uploadProgress);
    // The QByteArray copies m_sfb's bytes. The port is closed after sending, whether or not the
    // send succeeded.
    const QByteArray image(reinterpret_cast<const char*>(m_sfb.data()), static_cast<qsizetype>(m_sfb.size()));
    const bool sent = sender.sendFile(image, QString::fromLatin1(UploadName));
    sender.closePort();
    return sent;
}

bool FirmwareUpdateWorker::waitForLink(bool present, std::shared_ptr<Vexa::Connection>* found)
{
    // Each wait uses a new scanner from the environment. A null scanNext() means no link, so
    // present=false succeeds on the first empty scan and present=true on the first connection.
    std::unique_ptr<InterfaceScanner> scanner = m_environment.createUsbScanner();
    if (!scanner || !scanner->scanStart())
        return false;
    const auto deadline = deadlineIn(WaitLimit);
    for (;;) {
        std::shared_ptr<Vexa::Connection> connection = scanner->scanNext();
        if ((connection != nullptr) == present) {
            scanner->scanStop();
            if (found)
                *found = std::move(connection);
            return true;
        }
        if (passed(deadline) || !pause(UsbPollMs)) {
            scanner->scanStop();
            return false;
        }
        // A fresh look at the bus each time.
        scanner->scanStop();
        // A failed restart ends the wait with false, without another scanStop().
        if (!scanner->scanStart())
            return false;
    }
}

bool FirmwareUpdateWorker::waitForDeviceGone() { return waitForLink(false, nullptr); }

bool FirmwareUpdateWorker::waitForDevicePresent() { return waitForLink(true, nullptr); }

std::shared_ptr<Vexa::TavoClient> FirmwareUpdateWorker::connectPlain()
{
    std::shared_ptr<Vexa::Connection> connection;
    // The connection found is opened as a plain client through the environment, apart from the
    // session.
    if (!waitForLink(true, &connection) || !connection)
        return nullptr;
    return m_environment.openPlainClient(connection);
}

bool FirmwareUpdateWorker::waitForSystemMode(int expected, const QList<uint32_t>& transient)
{
    // Each call makes a new plain connection. If the first read fails, the wait fails at once.
    auto client = connectPlain();
    if (!client)
        return false;
    std::optional<uint32_t> read = readValue(*client, SystemModeObject);
    if (!read)
        return false;
    uint32_t mode = *read;
    const auto deadline = deadlineIn(WaitLimit);
    // Later failed reads keep the last mode. For example, with expected ModeUpdated and transient
    // {0, ModeUpdateEnabled}, reads of 0, 8, 10 give true. A mode stuck at 8 until the deadline,
    // or any mode that is neither listed nor expected, gives false.
    while (transient.contains(mode)) {
        qDebug() << "FirmwareUpdateWorker::waitForSystemMode: sysmode is" << mode << " => waiting...";
        if (passed(deadline) || !pause(ModePollMs))
            break;
        if (auto again = readValue(*client, SystemModeObject))
            mode = *again;
    }
    qDebug() << "FirmwareUpdateWorker::waitForSystemMode: sysmode:" << mode;
    return mode == static_cast<uint32_t>(expected);
}

bool FirmwareUpdateWorker::checkVersionDS()
{
    // Emits the file's version and the device's version without comparing them; only an unread
    // version fails.
    const auto current = readVersion(VersionDSObject);
    if (!current)
        return false;
    emit versionDSChanged(m_versionDS, *current);
    emit updateStepDSChanged(Check, true);
    return true;
}

bool FirmwareUpdateWorker::checkVersionFM()
{
    const auto current = readVersion(VersionFMObject);
    if (!current)
        return false;
    emit versionFMChanged(m_versionFM, *current);
    emit updateStepFMChanged(CheckFM, true);
    return true;
}

std::optional<uint32_t> FirmwareUpdateWorker::readVersion(uint16_t object)
{
    auto client = connectPlain();
    if (!client)
        return std::nullopt;
    return readValue(*client, object);
}

// --- Time ---------------------------------------------------------------------------------

FirmwareUpdate::Clock::TimePoint FirmwareUpdateWorker::deadlineIn(std::chrono::milliseconds duration) const
{
    // All time comes from the environment's clock, so deadlineIn, passed and pause share one time
    // source.
    return m_environment.clock->now() + duration;
}

bool FirmwareUpdateWorker::passed(FirmwareUpdate::Clock::TimePoint deadline) const
{
    return m_environment.clock->now() >= deadline;
}

bool FirmwareUpdateWorker::pause(std::chrono::milliseconds duration)
{
    // Sleeps in slices of at most FirmwareWorkerPauseSlice, so a 500 ms pause is five 100 ms
    // slices and a cancel is seen within one slice. Returns false whenever cancelled, even if the
    // deadline also passed.
    const auto deadline = deadlineIn(duration);
    while (!isCancelled() && !passed(deadline))
        m_environment.clock->sleepUntil(std::min(deadline, m_environment.clock->now() + FirmwareWorkerPauseSlice));
    return !isCancelled();
}

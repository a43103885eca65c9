/*
 * Gives QML credential tests access to a simulated monitor's accounts and stored name, and to
 * desktop facilities: runs of oathtool and zbarimg, a temporary folder, a software token, URL
 * scheme capture, the clipboard and log capture. Log capture is process-wide: a static buffer
 * guarded by a mutex and filled by a message handler that forwards each message to the handler it
 * replaced. The destructor stops capture, clears the buffer and unsets every URL handler this rig
 * registered.
 */
#include "credential_support.h"

#include "simulated_monitor.h"

#include "app/session/connection/fake_token_backend.h"
#include "sim/login_server.h"
#include "sim/object_server.h"
#include "sim/secure_session_rig.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QProcess>
#include <QTemporaryDir>
#include <QtQml>

namespace {

constexpr uint16_t kCustomNameObject = 148;
// Each external program gets 10 s; a slower run counts as a failure and yields an empty string.
constexpr int kProcessWaitMs = 10000;

// The one capture of the process: the previous handler keeps getting every message.
QMutex sLogMutex;
// sCapturing decides whether messages are appended; sPreviousHandler is what capturingHandler
// forwards to.
QString sLog;
bool sCapturing = false;
QtMessageHandler sPreviousHandler = nullptr;

// Appends under the mutex, then forwards after releasing it, so the previous handler never runs
// with the lock held.
void capturingHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    {
        QMutexLocker lock(&sLogMutex);
        if (sCapturing)
            sLog += message + QLatin1Char('\n');
    }
    if (sPreviousHandler)
        sPreviousHandler(type, context, message);
}

// Null for anything that is not a SimulatedMonitor, null included; callers turn that into false or
// an empty string.
SimulatedMonitor* monitorOf(QObject* object) { return qobject_cast<SimulatedMonitor*>(object); }

QString runProcess(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A timeout, a crash and a nonzero exit all give an empty string, as does empty output.
    if (!process.waitForFinished(kProcessWaitMs) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

} // namespace

struct CredentialRig::Impl {
    // Created on the first plugToken call and kept until the rig is destroyed.
    std::unique_ptr<ConnectionTest::InstalledToken> token;
    // QTemporaryDir removes the folder and its files when the rig is destroyed.
    QTemporaryDir folder;
};

CredentialRig::CredentialRig()
    : m_impl(std::make_unique<Impl>())
{
}

CredentialRig::~CredentialRig()
{
    for (const QString& scheme : m_schemes)
        QDesktopServices::unsetUrlHandler(scheme);
    // Capture stops for the whole process, also if another rig started it; the installed handler
    // stays but records nothing.
    QMutexLocker lock(&sLogMutex);
    sCapturing = false;
    sLog.clear();
}

bool CredentialRig::addAccount(QObject* monitor, const QString& name, int roles, const QString& password)
{
    SimulatedMonitor* simulated = monitorOf(monitor);
    if (!simulated)
        return false;
    simulated->sessionRig().loginServer->addAccount(
        Sim::Account::user(name.toStdString(), static_cast<uint32_t>(roles)).withPassword(password.toStdString()));
    return true;
}

QString CredentialRig::storedCustomName(QObject* monitor) const
{
    SimulatedMonitor* simulated = monitorOf(monitor);
    if (!simulated)
        return QString();
    const auto bytes = simulated->objectServer().value(kCustomNameObject);
    if (!bytes)
        return QString();
    // Copies the bytes and cuts at the first zero byte; without one the whole value is taken as
    // the name.
    QByteArray text(reinterpret_cast<const char*>(bytes->data()), static_cast<qsizetype>(bytes->size()));
    const qsizetype end = text.indexOf('\0');
    return QString::fromUtf8(end < 0 ? text : text.left(end));
}

QString CredentialRig::oathtool(const QString& base32Secret, qint64 time) const
{
    // For time 1765000000 the last argument is "@1765000000", which -N takes as the current time;
    // -s 10s sets a 10-second step.
    return runProcess(QStringLiteral("oathtool"), {QStringLiteral("--totp"), QStringLiteral("-s"), QStringLiteral("10s"),
                                                   QStringLiteral("-b"), base32Secret, QStringLiteral("-N"),
                                                   QStringLiteral("@%1").arg(time)});
}

QString CredentialRig::readQrCode(const QString& file) const
{
    QImage image(file);
    if (image.isNull())
        return QString();
    // zbar finds small symbols more reliably with a few pixels per module.
    const QString scaled = temporaryFile(QStringLiteral("qr_scaled.png"));
    // Scales each side by 3 with nearest-pixel sampling so module edges stay sharp; a 100×100
    // image becomes 300×300.
    if (!image.scaled(image.size() * 3, Qt::KeepAspectRatio, Qt::FastTransformation).save(scaled))
        return QString();
    return runProcess(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), scaled});
}

QString CredentialRig::temporaryFile(const QString& name) const { return m_impl->folder.filePath(name); }

void CredentialRig::plugToken(bool present)
{
    // Created lazily, so no token exists until a test plugs or unplugs one.
    if (!m_impl->token)
        m_impl->token = std::make_unique<ConnectionTest::InstalledToken>();
    (*m_impl->token)->present = present;
}

void CredentialRig::catchUrls(const QString& scheme)
{
    // Qt calls the slot by its name openUrl, so it must stay a slot taking a QUrl.
    QDesktopServices::setUrlHandler(scheme, this, "openUrl");
    m_schemes << scheme;
}

// Stored fully encoded, so tests compare percent-encoded text.
void CredentialRig::openUrl(const QUrl& url) { m_caughtUrls << url.toString(QUrl::FullyEncoded); }

void CredentialRig::startLogCapture()
{
    QMutexLocker lock(&sLogMutex);
    sLog.clear();
    // Each call empties the buffer, but the handler is installed only when capture turns on. The
    // old handler is kept only if it is not capturingHandler itself, so a restart after a rig
    // stopped capture never forwards to itself.
    if (!sCapturing) {
        sCapturing = true;
        QtMessageHandler previous = qInstallMessageHandler(capturingHandler);
        if (previous != capturingHandler)
            sPreviousHandler = previous;
    }
}

QString CredentialRig::capturedLog() const
{
    QMutexLocker lock(&sLogMutex);
    return sLog;
}

QString CredentialRig::clipboardText() const { return QGuiApplication::clipboard()->text(); }
void CredentialRig::setClipboardText(const QString& text) { QGuiApplication::clipboard()->setText(text); }

void registerCredentialTestTypes() { qmlRegisterType<CredentialRig>("Kivo.Test", 1, 0, "CredentialRig"); }

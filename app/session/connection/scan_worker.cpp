/*
 * Drives one InterfaceScanner through a chain of single-shot passes posted to this object's
 * thread. init builds the scanner for the stored interface type, and scanStart raises the loop
 * number and posts the first pass. Each scanNext takes at most one new connection and refreshes at
 * most one queued one before posting the next pass. The loop number m_loop ends a chain:
 * dropScanner and each start change it, so a pass posted earlier finds another number and does
 * nothing.
 */
#include "session/connection/scan_worker.h"

#include <QDebug>
#include <QTimer>

ScanWorker::ScanWorker()
    : m_clock([] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    })
{
}

ScanWorker::~ScanWorker() = default;

void ScanWorker::setScanning(bool scanning)
{
    m_isScanning = scanning;
    setBusy(scanning);
}

void ScanWorker::dropScanner()
{
    // Changed first so that a pass already posted for this scanner does nothing, even once a new
    // scanner sits in m_scanner.
    ++m_loop;
    m_scanner.reset();
    m_hasScanner = false;
}

void ScanWorker::init()
{
    if (m_scanner) {
        dropScanner();
        setScanning(false);
    }
    m_scanner = InterfaceScanner::create(static_cast<Vexa::Connection::Type>(m_interfaceType.load()));
    m_hasScanner = m_scanner != nullptr;
    if (!m_scanner)
        qDebug() << "ScanWorker::init(): no scanner for interface" << m_interfaceType.load();
    emit initialized();
}

void ScanWorker::scanStart()
{
    m_updateQueue.clear();
    if (m_scanner && m_scanner->scanStart()) {
        ++m_loop;
        setScanning(true);
        m_lastUpdate = m_clock();
        postNextPass(std::chrono::milliseconds(0));
        return;
    }
    qDebug() << "ScanWorker::scanStart(): the scan did not start";
    dropScanner();
    setScanning(false);
}

void ScanWorker::scanStop()
{
    if (m_scanner && m_scanner->scanStop()) {
        dropScanner();
        setScanning(false);
    }
    m_updateQueue.clear();
}

void ScanWorker::postNextPass(std::chrono::milliseconds delay)
{
    QTimer::singleShot(delay, this, [this, loop = m_loop] {
        if (loop == m_loop)
            scanNext();
    });
}

void ScanWorker::scanNext()
{
    if (!m_scanner)
        return;
    bool foundNew = false;
    if (Vexa::ConnectionPtr found = m_scanner->scanNext()) {
        m_updateQueue.push_back(found);
        emit connectionAdded(std::move(found));
        foundNew = true;
    }
    // Example: with m_lastUpdate at 1000 ms, a pass at 1100 ms refreshes nothing and one at 1101
    // ms refreshes the front connection, since the test is strictly greater than 100 ms.
    if (!m_updateQueue.empty() && m_clock() - m_lastUpdate > UpdateInterval) {
        Vexa::ConnectionPtr oldest = std::move(m_updateQueue.front());
        m_updateQueue.pop_front();
        // No answer drops the connection from the round for good.
        if (Vexa::ConnectionPtr fresh = m_scanner->updateConnection(std::move(oldest))) {
            m_updateQueue.push_back(fresh);
            emit connectionUpdated(std::move(fresh));
        }
        m_lastUpdate = m_clock();
    }
    if (m_scanner->isScanning())
        postNextPass(foundNew ? std::chrono::milliseconds(0) : IdlePause);
    else
        setScanning(false);
}

void ScanWorker::shutdown()
{
    // No pass runs after this; the scanner goes in this thread, where it was made.
    if (m_scanner)
        m_scanner->scanStop();
    dropScanner();
    m_updateQueue.clear();
    setScanning(false);
    emit hasShutdown();
}

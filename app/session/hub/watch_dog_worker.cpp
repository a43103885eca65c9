/*
 * Runs the keep-alive from a QObject timer in the worker thread. keepComAlive arms the timer and
 * each timer event runs one beat. shutdown stops the timer and drops the service and data map, so
 * no later beat can read. A beat builds a fresh read request for the active-range object and waits
 * for it up to a deadline, then decodes one 16-bit value from the reply.
 */
#include "session/hub/watch_dog_worker.h"

#include "link/data_stream.h"
#include "objects/network_object.h"
#include "objects/tavo_client.h"
#include "objects/tavo_service.h"
#include "objects/tavo_service_request.h"

#include <QDebug>
#include <QTimer>
#include <QTimerEvent>

WatchDogWorker::WatchDogWorker(std::shared_ptr<Vexa::TavoService> service, std::shared_ptr<Vexa::DataMap> dataMap)
    : m_service(std::move(service))
    , m_dataMap(std::move(dataMap))
{
}

WatchDogWorker::~WatchDogWorker()
{
    m_dataMap.reset();
    m_service.reset();
}

void WatchDogWorker::keepComAlive()
{
    if (m_timerId >= 0) {
        killTimer(m_timerId);
        m_timerId = -1;
    }
    // A coarse timer lets the beat drift a little around the 10 s interval.
    m_timerId = startTimer(kBeatInterval, Qt::CoarseTimer);
}

void WatchDogWorker::timerEvent(QTimerEvent* event)
{
    // Events of other timers of this object are ignored, and so are any events arriving after
    // shutdown has set the id to -1.
    if (event->timerId() != m_timerId || m_timerId < 0)
        return;
    beat();
}

void WatchDogWorker::beat()
{
    qDebug() << "Bark ...";
    if (!m_service || !m_dataMap)
        return;
    // While the link is lost the service retries a read for as long as it takes; the worker
    // thread, shared by every worker of the session, must not wait for that.
    if (m_service->state() != Vexa::TavoService::ConnectionState::Connected) {
        qDebug() << "... the connection is not up.";
        return;
    }
    const auto client = m_service->tavoClient();
    if (!client || client->isCommunicating()) {
        qDebug() << "... someone else is communicating right now.";
        return;
    }
    const auto object = Vexa::NetworkObject::Create(kActiveRangeObject, m_dataMap);
    auto request = Vexa::TavoServiceRequest::Read(std::vector<std::shared_ptr<Vexa::NetworkObject>>{object});
    m_service->scheduleRequest(request);
    // An empty result means the deadline passed. The range and signal are then skipped for this
    // beat.
    const std::optional<Result> result = request.waitForReady(kReadDeadline);
    if (result && result->ok()) {
        // The object is ours alone once its request has run.
        uint16_t range = 0;
        DataStream stream(object->data());
        stream >> range;
        // A reply too short for 16 bits is read as range 0.
        if (!stream.isReadOk())
            range = 0;
        // A value above 3 keeps the previous range, but the signal still fires with it.
        if (range <= 3)
            m_activeRange = range;
        emit activeRangeChanged(static_cast<FlameMonitor::Range>(m_activeRange));
    }
    qDebug() << "... keeping connection alive.";
}

void WatchDogWorker::shutdown()
{
    if (m_timerId >= 0) {
        killTimer(m_timerId);
        m_timerId = -1;
    }
    // With both pointers empty, a beat that still runs returns at once.
    m_service.reset();
    m_dataMap.reset();
    emit hasShutdown();
}

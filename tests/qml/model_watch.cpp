/*
 * Collects Qt's model-tester warnings while a watch holds a log, through a message handler shared
 * by every thread. Each watched model gets its own QAbstractItemModelTester in warning mode. The
 * log is created on the first successful watch, before its tester, so warnings raised while the
 * tester is being set up are also caught.
 */
#include "model_watch.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QStringList>

#include <mutex>

// The checker's messages of every thread go through one handler, which collects them into the
// log that is active.
class ModelWatch::Log {
public:
    // Stores the previous handler in the member, used to restore it, and in the static, read by
    // handle. Both are set under the mutex so handle never sees a half-set state.
    Log()
    {
        std::lock_guard lock(mutex());
        active() = this;
        m_previous = qInstallMessageHandler(&Log::handle);
        previous() = m_previous;
    }
    ~Log()
    {
        std::lock_guard lock(mutex());
        qInstallMessageHandler(m_previous);
        active() = nullptr;
    }
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    QString findings() const
    {
        std::lock_guard lock(mutex());
        return m_findings.join(QLatin1Char('\n'));
    }

private:
    // Only messages of category "qt.modeltest" are kept. Every message, kept or not, is still
    // passed to the previous handler.
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        QtMessageHandler forward = nullptr;
        {
            std::lock_guard lock(mutex());
            if (active() && context.category && QLatin1String(context.category) == QLatin1String("qt.modeltest"))
                active()->m_findings.append(message);
            // The forward call is made outside the lock. std::mutex is not recursive, so a
            // previous handler that logs again would otherwise deadlock when it re-entered handle.
            forward = previous();
        }
        if (forward)
            forward(type, context, message);
    }
    // Function-local statics give one mutex, one active log and one previous handler for the whole
    // process. They are initialised on first use.
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static Log*& active()
    {
        static Log* log = nullptr;
        return log;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler handler = nullptr;
        return handler;
    }

    QtMessageHandler m_previous = nullptr;
    QStringList m_findings;
};

ModelWatch::ModelWatch() = default;

// Testers first: they stop watching before the log lets go of the messages.
ModelWatch::~ModelWatch()
{
    m_testers.clear();
    m_log.reset();
}

bool ModelWatch::watch(QObject* model)
{
    auto* itemModel = qobject_cast<QAbstractItemModel*>(model);
    if (!itemModel)
        return false;
    // Created only once, so later watches add testers to the same log.
    if (!m_log)
        m_log = std::make_unique<Log>();
    m_testers.push_back(
        std::make_unique<QAbstractItemModelTester>(itemModel, QAbstractItemModelTester::FailureReportingMode::Warning));
    return true;
}

QString ModelWatch::findings() const
{
    return m_log ? m_log->findings() : QString();
}

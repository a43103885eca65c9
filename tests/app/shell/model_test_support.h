#pragma once

// Helpers of the list-model tests: Qt's model checker watching a model, the program's
// compiled translation tables, and waiting in the GUI thread for changes from other threads.

#include "support/log_capture.h"

#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTranslator>

#include <functional>
#include <memory>
#include <thread>

// The data of one row's role.
inline QVariant value(const QAbstractItemModel& model, int row, int role) { return model.data(model.index(row, 0), role); }

// Qt's model checker on a model for as long as it lives; its findings are logged lines
// starting with "FAIL!".
class ModelCheck {
public:
    explicit ModelCheck(QAbstractItemModel* model)
        : m_tester(std::make_unique<QAbstractItemModelTester>(model, QAbstractItemModelTester::FailureReportingMode::Warning))
    {
    }
    // Empty when the checker found nothing, else every line it logged.
    QString findings() const { return m_log.containsText(QStringLiteral("FAIL!")) ? m_log.text() : QString(); }

private:
    LogCapture m_log;
    std::unique_ptr<QAbstractItemModelTester> m_tester;
};

// Installs the program's table of one language ("en_US", "de_DE") while it lives.
class TranslationScope {
public:
    explicit TranslationScope(const char* language)
    {
        m_loaded = m_table.load(QStringLiteral("translation_%1").arg(QLatin1String(language)),
                                QStringLiteral(KIVO_TRANSLATION_DIR));
        QCoreApplication::installTranslator(&m_table);
    }
    ~TranslationScope() { QCoreApplication::removeTranslator(&m_table); }
    TranslationScope(const TranslationScope&) = delete;
    TranslationScope& operator=(const TranslationScope&) = delete;

    bool loaded() const { return m_loaded; }

private:
    QTranslator m_table;
    bool m_loaded = false;
};

// Runs the GUI thread's event loop until done() holds (true) or the time is up (false).
inline bool processEventsUntil(const std::function<bool()>& done, int timeoutMs = 20000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    return true;
}

// Records whether a model announced every change of its rows in the thread that created it.
class AnnouncementThreads {
public:
    explicit AnnouncementThreads(QAbstractItemModel* model)
    {
        const auto record = [this] {
            if (std::this_thread::get_id() != m_owner)
                ++m_elsewhere;
            ++m_total;
        };
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeInserted, model, record, Qt::DirectConnection);
        QObject::connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, model, record, Qt::DirectConnection);
        QObject::connect(model, &QAbstractItemModel::modelAboutToBeReset, model, record, Qt::DirectConnection);
        QObject::connect(model, &QAbstractItemModel::dataChanged, model, record, Qt::DirectConnection);
    }
    int total() const { return m_total; }
    // Announcements made in another thread; atomic-free: a count the sanitizer would flag if
    // any announcement came from another thread.
    int elsewhere() const { return m_elsewhere; }

private:
    const std::thread::id m_owner = std::this_thread::get_id();
    int m_total = 0;
    int m_elsewhere = 0;
};

#pragma once

#include <QObject>

// The interface's request to keep the system awake while it plots or guides an adjustment.
// The desktop platforms the program runs on need nothing: both slots do nothing.
class WakeLock : public QObject {
    Q_OBJECT

public:
    explicit WakeLock(QObject* parent = nullptr);

public slots:
    void acquire() {}
    void release() {}
};

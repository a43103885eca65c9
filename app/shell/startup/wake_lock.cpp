/*
 * Only hands parent to QObject, which then owns the lock.
 */
#include "shell/startup/wake_lock.h"

WakeLock::WakeLock(QObject* parent)
    : QObject(parent)
{
}

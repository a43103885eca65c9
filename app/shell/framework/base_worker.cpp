/*
 * Busy and message setters: setBusy emits only on a real change, while each message call always
 * emits hasMessageChanged, then message.
 */
#include "shell/framework/base_worker.h"

void BaseWorker::setBusy(bool busy)
{
    if (m_isBusy == busy)
        return;
    m_isBusy = busy;
    emit isBusyChanged(busy);
}

void BaseWorker::setMessage(const QString& text)
{
    emit hasMessageChanged(true);
    emit message(text);
}

void BaseWorker::clearMessage()
{
    emit hasMessageChanged(false);
    emit message(QString());
}

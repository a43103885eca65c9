#pragma once

// The outcome of a settings transfer, its fixed English text and how a handler shows it.

#include <QMetaType>
#include <QString>

class BaseHandler;

enum class TransferResult : int {
    Success = 0,
    ReadAccessDenied = 1,
    WriteAccessDenied = 2,
    WriteIllegalValue = 3,
    ReadBackError = 4,
    GenericError = 5,
};

// "" for Success, "Read failure: Access denied." and so on; empty for a value outside 0..5.
QString transferResultText(TransferResult result);

// Sets the handler's worker error to the result's text (Success clears it); a value outside
// 0..5 changes nothing.
void setTransferError(BaseHandler& handler, TransferResult result);

Q_DECLARE_METATYPE(TransferResult)

/*
 * Turns a TransferResult into its fixed English text and passes that text to a handler's worker
 * error, ignoring values outside the enumerators.
 */
#include "setup/transfer_result.h"

#include "shell/framework/base_handler.h"

namespace {

// True for 0 to 5, since Success and GenericError are the lowest and highest enumerators.
bool isKnown(TransferResult result)
{
    const int value = static_cast<int>(result);
    return value >= static_cast<int>(TransferResult::Success) && value <= static_cast<int>(TransferResult::GenericError);
}

} // namespace

QString transferResultText(TransferResult result)
{
    // Fixed English texts, not translation ids.
    switch (result) {
    case TransferResult::Success:
        return {};
    case TransferResult::ReadAccessDenied:
        return QStringLiteral("Read failure: Access denied.");
    case TransferResult::WriteAccessDenied:
        return QStringLiteral("Write failure: Access denied.");
    case TransferResult::WriteIllegalValue:
        return QStringLiteral("Write failure: Illegal value.");
    case TransferResult::ReadBackError:
        return QStringLiteral("Read back error.");
    case TransferResult::GenericError:
        return QStringLiteral("Generic error.");
    }
    // Reached only by an out-of-range value such as static_cast<TransferResult>(7), which gets an
    // empty text.
    return {};
}

void setTransferError(BaseHandler& handler, TransferResult result)
{
    if (isKnown(result))
        handler.setWorkerError(transferResultText(result));
}

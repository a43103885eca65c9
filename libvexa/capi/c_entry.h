#pragma once

#include <QDebug>

#include <exception>

namespace Vexa::Capi {

// Runs the body of one exported C function: no exception may leave it into a C host. An
// exception ends in the function's failure value and a debug line with the function's name
// and the exception's text (never an argument).
template <typename Value, typename Body>
Value guarded(const char* function, Value failure, Body&& body) noexcept
{
    try {
        return body();
    } catch (const std::exception& e) {
        qDebug().nospace() << function << "(): " << e.what();
    } catch (...) {
        qDebug().nospace() << function << "(): unknown exception";
    }
    return failure;
}

// The same for a function without a result.
template <typename Body>
void guardedVoid(const char* function, Body&& body) noexcept
{
    try {
        body();
    } catch (const std::exception& e) {
        qDebug().nospace() << function << "(): " << e.what();
    } catch (...) {
        qDebug().nospace() << function << "(): unknown exception";
    }
}

} // namespace Vexa::Capi

#pragma once

// Names, explanations and courses of action of the flame monitor's messages, by level and
// message bit, translated through the program's tables. Pure lookups: safe from any thread
// once the translator is installed.

#include "services/message_log.h"

#include <QString>

#include <cstdint>

namespace DeviceMessageText {

// The message's name; for a bit its level does not list, the bit value as 16 lower-case
// hexadecimal digits.
QString name(const MessageLog::LogEntry& entry);
// Empty for an unlisted bit, and for a listed one that has no such text.
QString explanation(const MessageLog::LogEntry& entry);
QString courseOfAction(const MessageLog::LogEntry& entry);

// Per level, by the bit value (1 << b): the name as above.
QString criticalErrorName(uint64_t bit);
QString simpleErrorName(uint64_t bit);
QString warningName(uint64_t bit);
QString informationName(uint64_t bit);
QString warningExplanation(uint64_t bit);
QString warningCourseOfAction(uint64_t bit);

} // namespace DeviceMessageText

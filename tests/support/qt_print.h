/*
 * GoogleTest finds these PrintTo overloads by argument type and prints Qt values as quoted text
 * through toStdString.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <ostream>

// GoogleTest prints Qt texts and values readably instead of as bytes.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const QStringList& texts, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < texts.size(); ++i)
        *os << (i ? ", " : "") << '"' << texts.at(i).toStdString() << '"';
    *os << '}';
}
// An invalid variant has no type name, so the word invalid is printed instead.
inline void PrintTo(const QVariant& value, std::ostream* os)
{
    *os << "QVariant(" << (value.isValid() ? value.typeName() : "invalid") << ", \"" << value.toString().toStdString() << "\")";
}

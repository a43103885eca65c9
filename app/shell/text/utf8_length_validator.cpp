/*
 * Counts encoded UTF-8 bytes, not characters: with max 4, "ää" (4 bytes) is Acceptable and a third
 * "ä" is Invalid. setMin and setMax signal only on a real change.
 */
#include "shell/text/utf8_length_validator.h"

Utf8LengthValidator::Utf8LengthValidator(QObject* parent)
    : QValidator(parent)
{
}

void Utf8LengthValidator::setMin(int min)
{
    if (m_min == min)
        return;
    m_min = min;
    emit lengthChanged();
}

void Utf8LengthValidator::setMax(int max)
{
    if (m_max == max)
        return;
    m_max = max;
    emit lengthChanged();
}

QValidator::State Utf8LengthValidator::validate(QString& input, int& /*position*/) const
{
    const qsizetype bytes = input.toUtf8().size();
    if (bytes < m_min)
        return Intermediate;
    if (bytes > m_max)
        return Invalid;
    return Acceptable;
}

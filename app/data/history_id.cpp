/*
 * Checks id text against the fixed 8-4-4-4-12 hexadecimal form, creates new ids through QUuid, and
 * reads the "ID" stored in a JSON history file to decide whether a save or a delete may touch that
 * file. mayReplace and mayDelete differ on an unreadable file or one without an ID: a save may
 * replace it, a delete may not.
 */
#include "data/history_id.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace HistoryId {

bool isValid(std::string_view id)
{
    constexpr size_t kLength = 36;
    if (id.size() != kLength)
        return false;
    for (size_t i = 0; i < kLength; ++i) {
        const char c = id[i];
        // Positions 8, 13, 18 and 23 are the hyphens between the groups; every other position must
        // be a hex digit, so a UUID in braces already fails on its length.
        const bool hyphenPosition = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenPosition) {
            if (c != '-')
                return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) {
            return false;
        }
    }
    return true;
}

bool isValid(const QString& id)
{
    // A text of other than 36 UTF-16 units, or with any non-ASCII unit, cannot be valid; the
    // Latin-1 conversion would map such units to '?', which the check rejects anyway.
    if (id.size() != 36)
        return false;
    const QByteArray latin1 = id.toLatin1();
    return isValid(std::string_view(latin1.constData(), static_cast<size_t>(latin1.size())));
}

QString create()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::optional<std::string> storedIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Text that does not parse gives an empty object, so a broken file is treated like one without
    // an ID.
    const QJsonValue id = QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("ID"));
    if (!id.isString())
        return std::nullopt;
    return id.toString().toStdString();
}

bool mayReplace(const QString& path, std::string_view id, const char* caller)
{
    const auto stored = storedIn(path);
    if (!stored || *stored == id)
        return true;
    qDebug().noquote() << caller << path << "holds the ID" << QString::fromStdString(*stored) << "- not replaced";
    return false;
}

bool mayDelete(const QString& path, std::string_view id, const char* caller)
{
    const auto stored = storedIn(path);
    if (stored && *stored == id)
        return true;
    qDebug().noquote() << caller << path << "does not hold the record of that ID - not deleted";
    return false;
}

} // namespace HistoryId

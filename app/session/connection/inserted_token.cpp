/*
 * Builds InsertedToken snapshots from a freshly initialised token. inspectToken records whether
 * the token initialises and, when the certificate can be read, its subject; a read failure only
 * becomes a log line. tokenAnswers only tries the initialisation, and toMap turns a snapshot into
 * the map the dialogs read.
 */
#include "session/connection/inserted_token.h"

#include <QDebug>
#include <QString>

#include <exception>

QVariantMap InsertedToken::toMap() const
{
    QVariantMap map{{QStringLiteral("tokenIsPresent"), present}};
    if (!present)
        return map;
    map.insert(QStringLiteral("givenName"), subject ? QString::fromStdString(subject->givenName) : QString());
    map.insert(QStringLiteral("isManufacturerAccount"), isManufacturerAccount());
    map.insert(QStringLiteral("isServiceAccount"), isServiceAccount());
    return map;
}

bool tokenAnswers()
{
    Vexa::Token token;
    return token.init();
}

InsertedToken inspectToken()
{
    InsertedToken inserted;
    Vexa::Token token;
    inserted.present = token.init();
    if (!inserted.present)
        return inserted;
    try {
        inserted.subject = token.getUserCertSubject();
    } catch (const std::exception& error) {
        qDebug() << "inspectToken(): the token's certificate names no account:" << error.what();
    }
    return inserted;
}

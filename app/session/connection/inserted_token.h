#pragma once

// A look at the inserted hardware token for the login dialogs: is one there, and which system
// account does its user certificate name. A certificate that cannot be read (or whose number
// attributes are no numbers) names no account; nothing escapes to the caller.

#include "security/token.h"

#include <QVariantMap>

#include <optional>

struct InsertedToken {
    bool present = false;
    // The certificate's subject; absent without a token or with an unreadable certificate.
    std::optional<Vexa::CertificateSubject> subject;

    bool isManufacturerAccount() const { return subject && subject->organizationalUnit == 1; }
    bool isServiceAccount() const { return subject && subject->organizationalUnit == 2; }
    // {"tokenIsPresent"} without a token; with one also "givenName", "isManufacturerAccount"
    // and "isServiceAccount".
    QVariantMap toMap() const;
};

// Initialises a token (through the registered backends) and reads its certificate subject.
InsertedToken inspectToken();
// Whether a token answers at all, without reading its certificate.
bool tokenAnswers();

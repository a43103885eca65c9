#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// The hardware token of a manufacturer or service technician, for the hub's journeys through
// the token login (QML element ServiceTokenCard of Kivo.Test):
//
//   ServiceTokenCard { id: card }
//   verify(card.insert(monitor, 2, "Jörg", 4 | 64 | 512))  // service certificate, account roles
//   card.pinsVerified()                                     // PINs typed: ["123456"]
//   card.signatures()                                       // challenges the card signed
//   card.sessionRoles(monitor)                              // the roles the device logged in
//
// The card is the login tests' token double (a software token backend), registered as the only
// token backend while the card lives and pulled out until insert(). insert() issues its user
// certificate (a P-256 key, organizational unit 1 for the manufacturer or 2 for the service
// account, issued by the test PKI's root) and enrols it on the SimulatedMonitor as that system
// account (2 manufacturer, 3 service) with the roles given. Signing needs the PIN "123456".
class ServiceTokenCard : public QObject {
    Q_OBJECT

public:
    ServiceTokenCard();
    ~ServiceTokenCard() override;

    Q_INVOKABLE bool insert(QObject* simulatedMonitor, int organizationalUnit, const QString& givenName, quint32 roles);
    Q_INVOKABLE QStringList pinsVerified() const;
    // Challenges the card signed.
    Q_INVOKABLE int signatures() const;
    // The roles of the device's current login; 0 while nobody is logged in.
    Q_INVOKABLE quint32 sessionRoles(QObject* simulatedMonitor) const;

private:
    struct Card;
    std::unique_ptr<Card> m_card;
};

void registerServiceCardTestTypes();

#pragma once

#include <QObject>
#include <QVariantList>

#include <memory>
#include <vector>

class MessageCountListModel;

// Counter models for the service area's tables (QML element MessageCounts of Kivo.Test):
//
//   MessageCounts { id: counts }
//   const model = counts.fill([[161, 12], [1, 5], [2, 3]])   // [message number, count] pairs
//   tryCompare(model, "count", 3)                              // rows arrive in the GUI thread
//
// The models live as long as this object; the program's own model type, filled as the
// data-poll worker fills it.
class MessageCounts : public QObject {
    Q_OBJECT

public:
    MessageCounts();
    ~MessageCounts() override;

    Q_INVOKABLE MessageCountListModel* fill(const QVariantList& numbersAndCounts);

private:
    std::vector<std::unique_ptr<MessageCountListModel>> m_models;
};

namespace Sim {
class SafetyGatewayDevice;
}

// What the status journeys set on a SimulatedMonitor and read back from it (QML element
// StatusDevice of Kivo.Test):
//
//   StatusDevice { id: device }
//   device.attachSafety(monitor)               // before connecting: the safety controllers
//   device.setObject(monitor, 2068, "u16", 150) // the next state poll reads it
//   device.setMessages(monitor, 1, [48])       // warning bits (class 0 information .. 3 critical),
//                                              // with the class's flag in the device state
//   device.rangeReads(1)                       // safety reads of range B's settings so far
//   device.objectValue(monitor, 1537)          // a counter as the device holds it
//   device.expireSession(monitor)              // the device restarted: it knows no session
class StatusDevice : public QObject {
    Q_OBJECT

public:
    StatusDevice();
    ~StatusDevice() override;

    Q_INVOKABLE bool attachSafety(QObject* simulatedMonitor);
    // type: "u16", "u32" or "f32".
    Q_INVOKABLE bool setObject(QObject* simulatedMonitor, int id, const QString& type, double value);
    Q_INVOKABLE bool setMessages(QObject* simulatedMonitor, int messageClass, const QVariantList& bits);
    Q_INVOKABLE int rangeReads(int range) const;
    // An unsigned object of up to four bytes as the device holds it; -1 when there is none.
    Q_INVOKABLE double objectValue(QObject* simulatedMonitor, int id) const;
    // The device refuses every later write of the object (a write-protected counter).
    Q_INVOKABLE bool refuseWrites(QObject* simulatedMonitor, int id);
    // The device forgets the secure session, as after a restart: every later request of the
    // session is refused with "no session".
    Q_INVOKABLE bool expireSession(QObject* simulatedMonitor);

private:
    std::shared_ptr<Sim::SafetyGatewayDevice> m_gateway;
};

void registerDeviceStatusTestTypes();

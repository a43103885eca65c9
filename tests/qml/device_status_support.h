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

void registerDeviceStatusTestTypes();

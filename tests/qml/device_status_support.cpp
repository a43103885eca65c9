#include "device_status_support.h"

#include "shell/models/message_count_list_model.h"

#include <QQmlEngine>
#include <QtQml>

MessageCounts::MessageCounts() = default;
MessageCounts::~MessageCounts() = default;

MessageCountListModel* MessageCounts::fill(const QVariantList& numbersAndCounts)
{
    auto model = std::make_unique<MessageCountListModel>();
    QQmlEngine::setObjectOwnership(model.get(), QQmlEngine::CppOwnership);
    for (const QVariant& pair : numbersAndCounts) {
        const QVariantList entry = pair.toList();
        if (entry.size() != 2)
            return nullptr;
        model->addMessage(static_cast<uint16_t>(entry[0].toUInt()), entry[1].toUInt());
    }
    m_models.push_back(std::move(model));
    return m_models.back().get();
}

void registerDeviceStatusTestTypes() { qmlRegisterType<MessageCounts>("Kivo.Test", 1, 0, "MessageCounts"); }

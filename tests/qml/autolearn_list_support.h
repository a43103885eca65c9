#pragma once

#include <QObject>
#include <QVariantMap>

#include <memory>

class AutoLearnListModel;

namespace Sim {
class AutoLearnStorage;
}

// Seeds one stored set on the simulated device (the fields of StoredAutoLearnList::store).
bool storeAutoLearnSet(Sim::AutoLearnStorage& storage, const QVariantMap& fields);

// The auto-learn measurements stored on a simulated flame monitor, as the automatic setup
// lists them on its selection screens (QML element StoredAutoLearnList of Kivo.Test): the
// test seeds the device's storage, the real AutoSetupHandler reads it through the real
// session and fills its AutoLearnListModel (a placeholder row first, then one row per set).
//
//   StoredAutoLearnList { id: stored }
//   verify(stored.store({ block: "external", position: 0, comment: "Burner 1", range: 2, date: 1700000000 }))
//   stored.read()
//   tryVerify(function() { return stored.ready }, 30000)
//   const row = stored.list.get(1)
//
// Fields of store(): block ("internal" or "external"), position (flame 0.., background
// 100..; see sim/autolearn_storage.h), comment (external block only), range (any 16-bit
// number, as a device may hold it), date (seconds: operating time in the internal block, since
// 1970 in the external one).
class StoredAutoLearnList : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* list READ list CONSTANT)
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    StoredAutoLearnList();
    ~StoredAutoLearnList() override;

    // False for an unknown block or a position the block does not have.
    Q_INVOKABLE bool store(const QVariantMap& fields);
    // Starts the handler on the monitor; ready turns true once its list holds what it read.
    Q_INVOKABLE void read();

    QObject* list() const;
    bool ready() const { return m_ready; }

signals:
    void readyChanged();

private:
    void listWhenIdle();

    struct Run;
    std::unique_ptr<Run> m_run;
    bool m_ready = false;
};

void registerAutoLearnListTestTypes();

#pragma once
// The table of device parameters the screens show as a sectioned list of name, old value and
// new value: the developer screen's service parameters (initDevParams) and error counters
// (initErrorCountParams), a stored parameter set (setParameterSet) and, for the
// assisted setup's finish step, the changes about to be written (resetRows).
//
// Every row holds four old/new value pairs, one per measuring range. A range-dependent safety
// parameter shows the pair of the selected range, every other row the pair of slot 0
// (rangeSlot), for reading, editing and the change test alike.
//
// The model lives in the GUI thread and is changed only there. Values read from the device in
// the worker thread come in through a ValueSink, which queues them into the GUI thread and
// drops them when the rows they were read for have been replaced meanwhile.
#include "data/parameter_file.h"
#include "shell/framework/base_list_model.h"
#include "shell/framework/model_change_queue.h"

#include "objects/device_type.h"
#include "setup/safety_parameters.h"

#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

// Which device value a row stands for: none, a device object id, a common safety parameter
// or a safety parameter (with the range of its section in a stored set).
using ParameterKey = ParameterFile::Key;

class ParameterListModel : public BaseListModel {
    Q_OBJECT
public:
    enum DataRoles {
        DisplayName = 256,
        DisplayType = 257,
        Category = 258,
        OldValue = 259,
        NewValue = 260,
        AccessRights = 261,
        HasChange = 262,
        Index = 263,
    };
    Q_ENUM(DataRoles)

    enum Permission {
        IsReadable = 1,
        IsWritable = 2,
        IsWriteProtected = 4,
        IsFunction = 8,
    };
    Q_ENUM(Permission)

    struct ValuePair {
        QVariant oldValue;
        QVariant newValue;
    };

    struct Entry {
        QString displayName;
        QString displayType;
        QString category;
        uint32_t accessRights = 0;
        ParameterKey key;
        std::array<ValuePair, 4> values;
    };

    // One row's key as a worker takes it along, and the rows it was taken from.
    struct RowKey {
        int row = 0;
        ParameterKey key;
    };

    // Hands values from any thread to the model's thread. Values for rows of an earlier row set
    // (the model was reset since the keys were taken) and values arriving after the model is
    // gone are dropped.
    class ValueSink {
    public:
        // Old and new value of the row's slot for the given range, as text.
        void setValues(uint64_t generation, int row, FlameMonitor::Range range, const QString& oldValue,
                       const QString& newValue);

    private:
        friend class ParameterListModel;
        std::mutex m_mutex;
        ParameterListModel* m_model = nullptr;
    };

    explicit ParameterListModel(QObject* parent = nullptr);
    ~ParameterListModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE void initDevParams();
    Q_INVOKABLE void initErrorCountParams();
    Q_INVOKABLE QString sourceUUID() const { return m_sourceUUID; }
    Q_INVOKABLE void selectRange(int range);

    void setParameterSet(const ParameterFile& set);
    // The changes from previous to updated, one row per setting that differs (old and new
    // value in the row, whatever range is selected): the safety settings of the ranges the
    // device type has (all four for type 0), the range-independent ones and the outputs.
    void resetRows(const SafetyParameters::All& previous, const SafetyParameters::All& updated, uint64_t deviceTypeCode);

    ParameterKey parameterKey(int row) const;
    FlameMonitor::Range selectedRange() const { return m_selectedRange; }
    // The keyed rows, in row order, for a worker to read.
    std::vector<RowKey> rowKeys() const;
    // Counts the row sets: every reset of the rows makes a new one.
    uint64_t generation() const { return m_generation; }
    std::shared_ptr<ValueSink> valueSink() const { return m_sink; }

    // The slot of the row's values that a range selects.
    static size_t rangeSlot(const ParameterKey& key, FlameMonitor::Range range);
    static QString formatValue(const QString& displayType, const QVariant& value);

private:
    void replaceRows(std::vector<Entry> rows);
    void applyValues(uint64_t generation, int row, FlameMonitor::Range range, const QString& oldValue,
                     const QString& newValue);

    std::vector<Entry> m_entries;
    QString m_sourceUUID;
    FlameMonitor::Range m_selectedRange = FlameMonitor::Range::A;
    uint64_t m_generation = 0;
    std::shared_ptr<ValueSink> m_sink;
    ModelChangeQueue m_changes;
};

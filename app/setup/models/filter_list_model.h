#pragma once

// Per optical filter of a flame monitor: how far the learned flame light stands out from the
// background radiation (smallest flame and largest background intensity per channel, their
// ratios, a quality per channel: 0 good, 1 neutral, 2 bad) and the filter's robustness. The
// setup and history screens draw one bar per row.
//
// Owned by a handler as a member without parent and published through its property
// `filterListModel`; not a QML element. GUI thread only.

#include "shell/framework/base_list_model.h"

#include <QString>

#include <cstdint>
#include <vector>

class FilterData;

namespace AutoLearn {
class Data;
}

class FilterListModel : public BaseListModel {
    Q_OBJECT
    Q_PROPERTY(bool hasFlameData READ hasFlameData NOTIFY hasDataChanged)
    Q_PROPERTY(bool hasBacklightData READ hasBacklightData NOTIFY hasDataChanged)

public:
    struct Entry {
        int filterId = 0;
        QString displayName;
        int robustness = 0;
        float flameBacklightRatioUV = 0.0f;
        float flameBacklightRatioIR = 0.0f;
        float minFlameUV = 0.0f;
        float minFlameIR = 0.0f;
        float maxBacklightUV = 0.0f;
        float maxBacklightIR = 0.0f;
        int qualityUV = 0;
        int qualityIR = 0;
    };

    enum Roles {
        FilterIdRole = Qt::UserRole,
        DisplayNameRole,
        RobustnessRole,
        RatioUVRole,
        RatioIRRole,
        MinFlameUVRole,
        MinFlameIRRole,
        MaxBacklightUVRole,
        MaxBacklightIRRole,
        QualityUVRole,
        QualityIRRole,
        HasFlameDataRole,
        HasBacklightDataRole,
    };

    // Ten rows "Filter 1" to "Filter 10" without data.
    FilterListModel();
    ~FilterListModel() override;

    // Names and robustness of the existing rows from the device's filter table.
    void setFilterData(const FilterData& filters);
    // Rebuilds every row from one auto-learn measurement: ten rows for a device with a UV or
    // an IR filter, else one. Names and robustness go back to "Filter n" and 0.
    void setAutoLearnData(const AutoLearn::Data& data, uint64_t deviceType);

    bool hasFlameData() const { return m_hasFlameData; }
    bool hasBacklightData() const { return m_hasBacklightData; }
    const Entry& entry(int row) const { return m_entries.at(static_cast<size_t>(row)); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Robustness and the two ratios only.
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void hasDataChanged();

private:
    static QString rowTitle(int filterId);

    bool m_hasFlameData = false;
    bool m_hasBacklightData = false;
    std::vector<Entry> m_entries;
};

Q_DECLARE_METATYPE(FilterListModel*)

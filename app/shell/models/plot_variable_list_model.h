#pragma once

#include "shell/framework/base_list_model.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// The measured variables the live plot and the recordings can show: per variable its title,
// its plot-variable bit, whether it is selected and available to the logged-in user, its plot
// axis and, for the per-filter intensities, the titles, short names and line styles of the
// group's curves. GUI thread only.
class PlotVariableListModel : public BaseListModel {
    Q_OBJECT

public:
    struct Entry {
        QString displayName;
        uint16_t internalId = 0;
        bool isSelected = false;
        float value = 0.0f;
        int axis = 0;
        bool isEnabled = false;
        QStringList groupEntries;
        QStringList shortNames;
        QStringList styles;
    };

    explicit PlotVariableListModel(QObject* parent = nullptr);
    ~PlotVariableListModel() override;

    // The device type code that decides the per-filter group (variable 512); set it before
    // adding that variable. Changes no row.
    void setDeviceType(uint64_t code);
    // Rebuilds the standard list for a role mask: selections are dropped, only the intensity
    // is selected.
    void setUserRoles(uint32_t roles);
    // Appends one variable; an id outside the known bits, or the per-filter group on a device
    // without filters, adds nothing.
    void addVariable(uint32_t id, bool isSelected, int axis, bool isEnabled);
    // The standard axis of a variable: flame state 1, active range 2, diagnosis data 3,
    // every other 0.
    static int axisOf(int id);
    void clear();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void append(Entry entry);

    std::vector<Entry> m_entries;
    uint64_t m_deviceType = 0;
};

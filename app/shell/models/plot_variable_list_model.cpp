/*
 * Builds the list of plot variables that the plot screens offer, each one taken from a fixed table
 * of variable bits and translation ids. setUserRoles clears the list and appends the standard set,
 * and the role mask decides which rows are enabled. addVariable looks up each title and, for the
 * per-filter group, makes one curve per filter number for each filter kind the device type has, so
 * setDeviceType must come first. data exposes every Entry field through the roles below, and
 * setData lets a view change only the selection and the current value.
 */
#include "shell/models/plot_variable_list_model.h"

#include "objects/device_type.h"
#include "objects/plot_variables.h"
#include "objects/user_roles.h"

#include <QCoreApplication>

namespace {

using Parameter::Plot::Variables;

// Roles are numbered from Qt::UserRole in this order, so DisplayName is Qt::UserRole and Styles is
// Qt::UserRole + 8; roleNames maps each one to its QML name.
enum PlotVariableRole { DisplayName = Qt::UserRole, InternalId, IsSelected, Value, Axis, IsEnabled, GroupEntries, ShortNames, Styles };

struct Variable {
    Variables id;
    const char* title;
};
// Only ids listed here can become rows, because addVariable drops any id it cannot find. The order
// of this table does not decide the row order; the order of the addVariable calls does.
constexpr Variable kVariables[] = {
    {Parameter::Plot::Intensity, QT_TRID_NOOP("label_plot_intensity")},
    {Parameter::Plot::BlockIntensity, QT_TRID_NOOP("label_plot_block_intensity")},
    {Parameter::Plot::StateFlameOnOff, QT_TRID_NOOP("label_plot_flame_state")},
    {Parameter::Plot::ActiveRange, QT_TRID_NOOP("label_plot_active_range")},
    {Parameter::Plot::IntensityThreshold, QT_TRID_NOOP("label_plot_intensity_threshold")},
    {Parameter::Plot::StabilitySignal, QT_TRID_NOOP("label_plot_stability_signal")},
    {Parameter::Plot::IntensityValued, QT_TRID_NOOP("label_plot_valued_intensity")},
    {Parameter::Plot::IntensityUnvalued, QT_TRID_NOOP("label_plot_unvalued_intensity")},
    {Parameter::Plot::DeviceTemperature, QT_TRID_NOOP("label_plot_diagnosis_data")},
    {Parameter::Plot::AllIntensities, QT_TRID_NOOP("label_plot_all_intensities")},
};

// A linear search over the table that returns null for an unknown id.
const Variable* findVariable(uint32_t id)
{
    for (const Variable& variable : kVariables)
        if (variable.id == id)
            return &variable;
    return nullptr;
}

// Curves of the per-filter group per filter kind.
constexpr int kFiltersPerKind = 10;

// True when the mask holds any bit of the role.
bool hasRole(uint32_t roles, UserManagement::Role role) { return (roles & static_cast<uint32_t>(role)) != 0; }

} // namespace

PlotVariableListModel::PlotVariableListModel(QObject* parent)
    : BaseListModel(parent)
{
}

PlotVariableListModel::~PlotVariableListModel() = default;

void PlotVariableListModel::setDeviceType(uint64_t code) { m_deviceType = code; }

// Clearing first means rows from an earlier mask are not kept. Every call adds up to seven rows,
// and a role decides only isEnabled. With a mask holding only Manufacturer, BlockIntensity stays
// listed but disabled and DeviceTemperature is enabled. The per-filter row is left out when the
// device has no filter, which gives six rows.
void PlotVariableListModel::setUserRoles(uint32_t roles)
{
    using UserManagement::Role;
    clear();
    const bool technicianOrExpert = hasRole(roles, Role::Technician) || hasRole(roles, Role::SafetyExpert);
    const bool technicianOrManufacturer = hasRole(roles, Role::Technician) || hasRole(roles, Role::Manufacturer);
    // Only the intensity row starts selected, and the axes passed here match axisOf.
    addVariable(Parameter::Plot::Intensity, true, 0, true);
    addVariable(Parameter::Plot::BlockIntensity, false, 0, technicianOrExpert);
    addVariable(Parameter::Plot::AllIntensities, false, 0, true);
    addVariable(Parameter::Plot::IntensityThreshold, false, 0, true);
    addVariable(Parameter::Plot::StateFlameOnOff, false, 1, true);
    addVariable(Parameter::Plot::ActiveRange, false, 2, true);
    addVariable(Parameter::Plot::DeviceTemperature, false, 3, technicianOrManufacturer);
}

void PlotVariableListModel::addVariable(uint32_t id, bool isSelected, int axis, bool isEnabled)
{
    const Variable* variable = findVariable(id);
    if (!variable)
        return;
    // Each row starts with value 0 and empty group lists. The id is held in 16 bits as internalId.
    Entry entry{qtTrId(variable->title), static_cast<uint16_t>(id), isSelected, 0.0f, axis, isEnabled, {}, {}, {}};
    if (id == Parameter::Plot::AllIntensities) {
        const FlameMonitor::DeviceType type(m_deviceType);
        // Adds ten curves for one filter kind. The number k goes to qtTrId as its count, so the
        // translation can show it. For example, a device with both filters gets twenty curves: "UV
        // #1" to "UV #10" drawn solid, then "IR #1" to "IR #10" drawn dashed.
        const auto addCurves = [&entry](const char* title, const QString& shortName, const QString& style) {
            for (int k = 1; k <= kFiltersPerKind; ++k) {
                entry.groupEntries.append(qtTrId(title, k));
                entry.shortNames.append(shortName.arg(k));
                entry.styles.append(style);
            }
        };
        if (type.hasUVFilter())
            addCurves(QT_TRID_NOOP("label_plot_int_for_filter_uv"), QStringLiteral("UV #%1"), QStringLiteral("SolidLine"));
        if (type.hasIRFilter())
            addCurves(QT_TRID_NOOP("label_plot_int_for_filter_ir"), QStringLiteral("IR #%1"), QStringLiteral("DashLine"));
        // A device type with neither filter gives an empty group, so no row is appended for it.
        if (entry.groupEntries.isEmpty())
            return;
    }
    append(std::move(entry));
}

// These axes must match the ones setUserRoles passes, or rows will not agree with this lookup.
int PlotVariableListModel::axisOf(int id)
{
    switch (id) {
    case Parameter::Plot::StateFlameOnOff:
        return 1;
    case Parameter::Plot::ActiveRange:
        return 2;
    case Parameter::Plot::DeviceTemperature:
        return 3;
    default:
        return 0;
    }
}

void PlotVariableListModel::clear()
{
    // A reset tells views that every row is gone, so there is no need for a per-row removal.
    beginResetModel();
    m_entries.clear();
    endResetModel();
}

void PlotVariableListModel::append(Entry entry)
{
    // The new row index is the current count. The begin and end calls bracket the push so that
    // views see the row count change at one point.
    const int at = rowCount();
    beginInsertRows(QModelIndex(), at, at);
    m_entries.push_back(std::move(entry));
    endInsertRows();
}

int PlotVariableListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant PlotVariableListModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid, child and out-of-range indexes before the vector is touched.
    if (!index.isValid() || index.parent().isValid() || index.row() < 0
        || static_cast<size_t>(index.row()) >= m_entries.size())
        return {};
    const Entry& entry = m_entries[static_cast<size_t>(index.row())];
    switch (role) {
    case DisplayName:
        return entry.displayName;
    case InternalId:
        // The 16-bit id is widened to int so that QML receives a plain number.
        return static_cast<int>(entry.internalId);
    case IsSelected:
        return entry.isSelected;
    case Value:
        return entry.value;
    case Axis:
        return entry.axis;
    case IsEnabled:
        return entry.isEnabled;
    case GroupEntries:
        return entry.groupEntries;
    case ShortNames:
        return entry.shortNames;
    case Styles:
        return entry.styles;
    default:
        return {};
    }
}

// Only IsSelected and Value can be written. Writing the value a row already holds returns false
// and emits nothing, so a view that writes back what it has just read does not loop. For example,
// selecting an already selected row returns false.
bool PlotVariableListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.parent().isValid() || index.row() < 0
        || static_cast<size_t>(index.row()) >= m_entries.size())
        return false;
    Entry& entry = m_entries[static_cast<size_t>(index.row())];
    switch (role) {
    case IsSelected: {
        const bool selected = value.toBool();
        if (selected == entry.isSelected)
            return false;
        entry.isSelected = selected;
        break;
    }
    case Value: {
        const float number = value.toFloat();
        if (number == entry.value)
            return false;
        entry.value = number;
        break;
    }
    default:
        return false;
    }
    // The signal names only the role that changed, so views refresh just that field.
    emit dataChanged(index, index, {role});
    return true;
}

QHash<int, QByteArray> PlotVariableListModel::roleNames() const
{
    return {
        {DisplayName, "displayName"}, {InternalId, "internalId"},     {IsSelected, "isSelected"},
        {Value, "value"},             {Axis, "axis"},                 {IsEnabled, "isEnabled"},
        {GroupEntries, "groupEntries"}, {ShortNames, "shortNames"}, {Styles, "styles"},
    };
}

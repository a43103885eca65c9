/*
 * Turns a list model's rows into the two plot masks. It finds the model's roles by name, then ORs
 * each row's id into one mask for the selected flag and another for the enabled flag.
 */
#include "session/hub/plot_selection.h"

#include <QAbstractItemModel>
#include <QByteArray>

namespace {

// Returns the number of the first role found with this name, or -1 when there is none.
// plotSelectionOf treats -1 as a missing role.
int plotSelectionRole(const QAbstractItemModel& model, const QByteArray& name)
{
    const QHash<int, QByteArray> roles = model.roleNames();
    for (auto it = roles.cbegin(); it != roles.cend(); ++it)
        if (it.value() == name)
            return it.key();
    return -1;
}

} // namespace

PlotSelection plotSelectionOf(const QAbstractItemModel& model)
{
    const int idRole = plotSelectionRole(model, QByteArrayLiteral("internalId"));
    const int selectedRole = plotSelectionRole(model, QByteArrayLiteral("isSelected"));
    const int enabledRole = plotSelectionRole(model, QByteArrayLiteral("isEnabled"));
    PlotSelection selection;
    if (idRole < 0 || selectedRole < 0 || enabledRole < 0)
        return selection;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QModelIndex index = model.index(row, 0);
        // Only column 0 is read, and each id is a bit value. Example: rows with ids 1 and 4, with
        // only the first selected and both enabled, give displayMask 1 and recordMask 5.
        const auto id = static_cast<uint32_t>(model.data(index, idRole).toInt());
        if (model.data(index, selectedRole).toBool())
            selection.displayMask |= id;
        if (model.data(index, enabledRole).toBool())
            selection.recordMask |= id;
    }
    return selection;
}

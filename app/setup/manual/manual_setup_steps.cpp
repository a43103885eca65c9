/*
 * Builds the eleven-entry step list from the user's roles and the device type, then keeps each
 * step's tick as the user changes it. Each entry's state holds two bits: Offered, which means the
 * user may tick the step, and Selected, which means the step runs. build must run first; before it
 * the list is empty, so every index is invalid. select changes one tick and returns the dependent
 * ticks the caller still has to apply. ready, isLast and firstSelectedFrom read the ticks to
 * decide where the run goes next.
 */
#include "setup/manual/manual_setup_steps.h"

#include "objects/device_type.h"
#include "objects/user_roles.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

// Offered alone puts the step on screen unticked, so the user decides whether it runs.
constexpr uint32_t kOffered = SubTaskEntry::Offered;
// Selected without Offered makes the step run without showing it: labels gives it an empty text,
// and ready and isLast ignore it.
constexpr uint32_t kAlwaysRun = SubTaskEntry::Selected;

SubTaskEntry stepEntry(const char* translationId, TaskEnum::Task task, uint32_t state)
{
    return SubTaskEntry{qtTrId(translationId), task, state};
}

} // namespace

void ManualSetupSteps::build(uint32_t activeRoles, uint64_t deviceType)
{
    const FlameMonitor::DeviceType type(deviceType);
    const bool safetyExpert = (activeRoles & static_cast<uint32_t>(UserManagement::Role::SafetyExpert)) != 0;
    // The off and on threshold steps share this state, so a device that cannot set up thresholds
    // hides both.
    const uint32_t thresholds = type.canSetupThresholds() ? kOffered : 0;
    // The order must match the Index enum, because select and the callers address entries by
    // position.
    m_entries = {
        stepEntry("button_improve_device_adjustment", TaskEnum::IMPROVE_ADJUSTMENT, kOffered),
        stepEntry("button_set_ffdt", TaskEnum::SET_FFDT, safetyExpert ? kOffered : 0),
        stepEntry("button_record_intensitiy_data", TaskEnum::SELECT_FLAME_BACKLIGHT_MEASUREMENT, kOffered),
        stepEntry("button_gather_autolearn_data", TaskEnum::SELECT_BASIS_LEARN_DATA, 0),
        stepEntry("button_select_filter", TaskEnum::SELECT_FILTER,
                  type.hasIRFilter() || type.hasUVFilter() ? kOffered : 0),
        stepEntry("button_select_ui_weight", TaskEnum::SELECT_UI_WEIGHT, type.hasUIWeight() ? kOffered : 0),
        stepEntry("button_select_flame_off_thresholds", TaskEnum::SET_OFF_THRESHOLDS, thresholds),
        stepEntry("button_select_flame_on_thresholds", TaskEnum::OPTIMIZE_ON_THRESHOLDS, thresholds),
        stepEntry("button_setup_output", TaskEnum::SETUP_OUTPUT, kOffered),
        stepEntry("button_finish_manual_setup", TaskEnum::FINISH_SETUP, kAlwaysRun),
        stepEntry("button_write_settings", TaskEnum::WRITE_SETTINGS, kAlwaysRun),
    };
}

void ManualSetupSteps::setSelected(int index, bool selected)
{
    if (!isValid(index))
        return;
    uint32_t& state = m_entries[static_cast<size_t>(index)].state;
    // Only the Selected bit changes and Offered is kept, so a hidden step can still be ticked
    // through this call.
    state = selected ? (state | SubTaskEntry::Selected) : (state & ~SubTaskEntry::Selected);
}

std::vector<std::pair<int, bool>> ManualSetupSteps::select(int index, bool selected)
{
    std::vector<std::pair<int, bool>> follow;
    if (!isValid(index))
        return follow;
    // The own tick is set before the dependents are compared, and the returned pairs are not
    // applied here.
    setSelected(index, selected);
    // Only steps whose tick has to change are named: a screen that follows every request
    // would otherwise bounce between the filter and the off-threshold steps for ever.
    const auto ask = [&](int dependent, bool value) {
        // Steps that are not offered are skipped. For example, on a device without UI weight,
        // select(Filter, true) returns only (OffThresholds, true).
        if (at(dependent).isOffered() && at(dependent).isSelected() != value)
            follow.emplace_back(dependent, value);
    };
    // The filter, the weight and the switch-off thresholds are chosen together: a weight
    // or a filter without fitting thresholds would leave the flame badly rated.
    switch (index) {
    case Filter:
        ask(UIWeight, selected);
        ask(OffThresholds, selected);
        break;
    case UIWeight:
        ask(OffThresholds, selected);
        // Unticking the weight also unticks the filter, but ticking the weight leaves the filter
        // as it is.
        if (!selected)
            ask(Filter, false);
        break;
    case OffThresholds:
        if (!selected) {
            ask(Filter, false);
            ask(UIWeight, false);
        }
        break;
    default:
        break;
    }
    return follow;
}

bool ManualSetupSteps::ready() const
{
    // Finish and Write are never offered, so they alone do not make the list ready.
    for (const auto& entry : m_entries)
        if (entry.isOffered() && entry.isSelected())
            return true;
    return false;
}

bool ManualSetupSteps::isLast(int index) const
{
    // With eleven entries, indices 10 and above return true at once, and a negative index scans
    // from 0.
    if (index >= size() - 1)
        return true;
    for (int i = std::max(index + 1, 0); i < size(); ++i)
        if (at(i).isOffered() && at(i).isSelected())
            return false;
    return true;
}

int ManualSetupSteps::firstSelectedFrom(int from) const
{
    // Offered is not checked, so after build this finds Finish (9) for any `from` up to 9 unless
    // its tick was cleared.
    for (int i = std::max(from, 0); i < size(); ++i)
        if (at(i).isSelected())
            return i;
    return -1;
}

int ManualSetupSteps::indexOf(TaskEnum::Task task) const
{
    for (int i = 0; i < size(); ++i)
        if (at(i).task == task)
            return i;
    return -1;
}

QStringList ManualSetupSteps::labels() const
{
    QStringList texts;
    texts.reserve(size());
    for (const auto& entry : m_entries)
        texts.push_back(entry.isOffered() ? entry.label : QString());
    return texts;
}

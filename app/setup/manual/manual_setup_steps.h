#pragma once

// The step list of the assisted setup: which steps the device and the user's role offer,
// which the user ticked, the ticks that follow from a tick, and where the run goes next.
// A plain value held by the handler in the GUI thread.

#include "shell/framework/task_enum.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

struct SubTaskEntry {
    // Bit 0: the step is run (selected); bit 1: the step is offered to the user.
    static constexpr uint32_t Selected = 1;
    static constexpr uint32_t Offered = 2;

    QString label;
    TaskEnum::Task task = TaskEnum::INVALID_TASK;
    uint32_t state = 0;

    bool isSelected() const { return (state & Selected) != 0; }
    bool isOffered() const { return (state & Offered) != 0; }
};

class ManualSetupSteps {
public:
    // List positions; the first nine are the user's choices.
    enum Index : int {
        ImproveAdjustment = 0,
        SetFFDT = 1,
        FlameBacklightMeasurement = 2,
        LoadBasisLearnData = 3,
        Filter = 4,
        UIWeight = 5,
        OffThresholds = 6,
        OnThresholds = 7,
        Outputs = 8,
        Finish = 9,
        Write = 10,
        Count = 11,
    };

    // The eleven steps with their initial states for the roles of the logged-in user and the
    // device type.
    void build(uint32_t activeRoles, uint64_t deviceType);

    int size() const { return static_cast<int>(m_entries.size()); }
    bool isValid(int index) const { return index >= 0 && index < size(); }
    const SubTaskEntry& at(int index) const { return m_entries.at(static_cast<size_t>(index)); }
    bool isSelected(int index) const { return isValid(index) && at(index).isSelected(); }

    // Sets or clears the selection bit. Returns the ticks the screen is to follow: offered
    // steps whose tick differs from the one asked for.
    std::vector<std::pair<int, bool>> select(int index, bool selected);
    void setSelected(int index, bool selected);
    // Some offered step is selected.
    bool ready() const;
    // No offered, selected step follows index (true at the last index and beyond).
    bool isLast(int index) const;
    // The first selected step at or after `from`; -1 when none.
    int firstSelectedFrom(int from) const;
    // The index of the first entry of that task; -1 when none.
    int indexOf(TaskEnum::Task task) const;
    // One text per entry: the label of an offered step, else the empty text.
    QStringList labels() const;

private:
    std::vector<SubTaskEntry> m_entries;
};

// The plot selection: which variables the live plot shows and which a recording keeps, read
// from the rows of the plot-variable model.

#include "session/hub/plot_selection.h"

#include "shell/models/plot_variable_list_model.h"

#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <vector>

namespace PlotSelectionTest {

// One model row; ids are single bits that the masks add up, and selected and enabled decide which
// mask each id joins.
struct Row {
    uint32_t id;
    bool selected;
    bool enabled;
};

struct Case {
    const char* name;
    std::vector<Row> rows;
    PlotSelection expected;
};

TEST(PlotSelection, DisplayMaskFromSelectedRowsRecordMaskFromEnabledRows)
{
    // Traced for "mixed": selected ids 1 and 8 give displayMask 9, enabled ids 1 and 4 give
    // recordMask 5, and a row that is neither adds nothing.
    const std::vector<Case> cases = {
        {"no rows", {}, {0, 0}},
        {"1 and 4 selected, only 1 enabled", {{1, true, true}, {4, true, false}}, {5, 1}},
        {"enabled but not selected", {{1, false, true}, {2, false, true}}, {0, 3}},
        {"selected but none enabled", {{2, true, false}, {16, true, false}}, {18, 0}},
        {"mixed", {{1, true, true}, {2, false, false}, {4, false, true}, {8, true, false}}, {9, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlotVariableListModel model;
        // Emptied first so the row count checked below matches the case's rows exactly.
        model.clear();
        for (const Row& row : c.rows)
            model.addVariable(row.id, row.selected, 0, row.enabled);
        ASSERT_EQ(model.rowCount(), static_cast<int>(c.rows.size()));
        const PlotSelection selection = plotSelectionOf(model);
        EXPECT_EQ(selection.displayMask, c.expected.displayMask);
        EXPECT_EQ(selection.recordMask, c.expected.recordMask);
    }
}

TEST(PlotSelection, AModelWithoutThePlotRolesGivesEmptyMasks)
{
    // Two rows with one value set under Qt::UserRole + 1; without the plot model's roles both
    // masks are expected to stay zero.
    QStandardItemModel model(2, 1);
    model.setData(model.index(0, 0), 5, Qt::UserRole + 1);
    EXPECT_EQ(plotSelectionOf(model), PlotSelection{});
}

} // namespace PlotSelectionTest

// The plot variables offered per role mask and device kind, the per-filter curve group and
// the editable roles, under Qt's model checker.

#include "shell/models/plot_variable_list_model.h"

#include "app/shell/model_test_support.h"
#include "support/qt_print.h"

#include "objects/device_type.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

#include <vector>

namespace {

// The tests index data() and setData() by these numbers, so they have to line up with the model's
// own roles counted from Qt::UserRole; DisplayName - 1 and Styles + 1 are the roles just outside
// that range, which must give invalid variants.
enum PlotVariableRole { DisplayName = Qt::UserRole, InternalId, IsSelected, Value, Axis, IsEnabled, GroupEntries, ShortNames, Styles };

// Class-6 flame monitors whose sensor digit gives UV and IR filters, UV only, IR only; and a
// class-5 device without filters.
constexpr uint64_t kUvAndIr = 0x0011723061116000ull;
constexpr uint64_t kUvOnly = 0x0011723061112000ull;
constexpr uint64_t kIrOnly = 0x0011723061114000ull;
constexpr uint64_t kNoFilter = 0x0011723051116000ull;

// Reads one role from every row, in row order, and converts each QVariant with value<T>(); an
// invalid variant turns into T's default such as false or 0, so a missing value shows as a wrong
// entry, not a crash.
template <typename T>
std::vector<T> column(const PlotVariableListModel& model, int role)
{
    std::vector<T> values;
    for (int row = 0; row < model.rowCount(); ++row)
        values.push_back(model.data(model.index(row, 0), role).value<T>());
    return values;
}

// Each test runs in an en_US translation scope, which the English display names and titles
// compared below depend on.
class PlotVariableListModelTest : public ::testing::Test {
protected:
    TranslationScope english{"en_US"};
};

// Checks the device-type constants first, so that a failing filter case can be traced to the
// constant rather than to the model.
TEST_F(PlotVariableListModelTest, DeviceKindsHaveTheFiltersTheTestsAssume)
{
    const FlameMonitor::DeviceType both(kUvAndIr), uv(kUvOnly), ir(kIrOnly), none(kNoFilter);
    EXPECT_TRUE(both.hasUVFilter() && both.hasIRFilter());
    EXPECT_TRUE(uv.hasUVFilter() && !uv.hasIRFilter());
    EXPECT_TRUE(!ir.hasUVFilter() && ir.hasIRFilter());
    EXPECT_TRUE(!none.hasUVFilter() && !none.hasIRFilter());
}

// The standard list for a role mask: which variables, in which order, which ones the user may
// use; only the intensity starts selected.
TEST_F(PlotVariableListModelTest, StandardListPerRoleMaskAndDeviceKind)
{
    // ids is the expected InternalId column in row order, and enabled is parallel to it.
    struct Case {
        uint32_t roles;
        uint64_t deviceType;
        std::vector<int> ids;
        std::vector<bool> enabled;
    };
    // The two lists differ only by 512, the filter group, which is absent for kNoFilter and for
    // device type 0.
    const std::vector<int> all{1, 2, 512, 16, 4, 8, 256};
    const std::vector<int> withoutGroup{1, 2, 16, 4, 8, 256};
    // For example, operator mask 2 on kUvAndIr disables ids 2 and 256 (positions 1 and 6),
    // technician mask 4 enables all seven, and mask 0 matches the operator row.
    const std::vector<Case> table{
        {2, kUvAndIr, all, {true, false, true, true, true, true, false}},          // operator
        {4, kUvAndIr, all, {true, true, true, true, true, true, true}},            // technician
        {64, kUvAndIr, all, {true, true, true, true, true, true, false}},          // safety expert
        {8, kUvAndIr, all, {true, false, true, true, true, true, true}},           // manufacturer
        {0, kUvOnly, all, {true, false, true, true, true, true, false}},
        {2 | 64 | 8, kIrOnly, all, {true, true, true, true, true, true, true}},
        {4, kNoFilter, withoutGroup, {true, true, true, true, true, true}},
        {2, 0, withoutGroup, {true, false, true, true, true, false}},
    };
    for (const Case& c : table) {
        PlotVariableListModel model;
        ModelCheck check(&model);
        // The device type is set before the roles, so that the list setUserRoles builds already
        // knows which filters the device has.
        model.setDeviceType(c.deviceType);
        model.setUserRoles(c.roles);
        EXPECT_EQ(column<int>(model, InternalId), c.ids) << c.roles << " on " << std::hex << c.deviceType;
        EXPECT_EQ(column<bool>(model, IsEnabled), c.enabled) << c.roles << " on " << std::hex << c.deviceType;
        std::vector<bool> selected(c.ids.size(), false);
        selected[0] = true;
        EXPECT_EQ(column<bool>(model, IsSelected), selected);
        // The Axis column must agree with the static axisOf mapping for every id.
        std::vector<int> axes;
        for (int id : c.ids)
            axes.push_back(PlotVariableListModel::axisOf(id));
        EXPECT_EQ(column<int>(model, Axis), axes);
        EXPECT_EQ(check.findings(), QString());
    }
}

// Adding id 512 gives one row carrying ten curves per filter: UV curves are solid, IR dashed, and
// with both filters the UV ten come first, so the IR titles take indices 10 to 19.
TEST_F(PlotVariableListModelTest, FilterCurvesOfTheGroup)
{
    struct Case {
        uint64_t deviceType;
        QStringList shortNames;
        QStringList styles;
        QString thirdTitle;
    };
    QStringList uvNames, irNames;
    for (int k = 1; k <= 10; ++k) {
        uvNames << QStringLiteral("UV #%1").arg(k);
        irNames << QStringLiteral("IR #%1").arg(k);
    }
    const QStringList solid(10, QStringLiteral("SolidLine"));
    const QStringList dashed(10, QStringLiteral("DashLine"));
    const Case table[] = {
        {kUvOnly, uvNames, solid, "Intensity UV filter 3"},
        {kIrOnly, irNames, dashed, "Intensity IR filter 3"},
        {kUvAndIr, uvNames + irNames, solid + dashed, "Intensity UV filter 3"},
    };
    for (const Case& c : table) {
        PlotVariableListModel model;
        model.setDeviceType(c.deviceType);
        model.addVariable(512, true, 0, true);
        ASSERT_EQ(model.rowCount(), 1);
        const QModelIndex row = model.index(0, 0);
        EXPECT_EQ(model.data(row, DisplayName), "Intensities of all filters");
        EXPECT_EQ(model.data(row, ShortNames).toStringList(), c.shortNames);
        EXPECT_EQ(model.data(row, Styles).toStringList(), c.styles);
        const QStringList titles = model.data(row, GroupEntries).toStringList();
        ASSERT_EQ(titles.size(), c.shortNames.size());
        EXPECT_EQ(titles.at(2), c.thirdTitle);
        // Only the two-filter case has 20 titles; index 19 is then the tenth IR curve.
        if (titles.size() == 20) {
            EXPECT_EQ(titles.at(19), "Intensity IR filter 10");
        }
    }
    // Without filters the group variable gets no row at all.
    PlotVariableListModel noFilters;
    noFilters.setDeviceType(kNoFilter);
    noFilters.addVariable(512, true, 0, true);
    EXPECT_EQ(noFilters.rowCount(), 0);
}

TEST_F(PlotVariableListModelTest, AddVariableAndAxes)
{
    PlotVariableListModel model;
    ModelCheck check(&model);
    // None of 3, 0 and 1024 is an id the model lists, so each call is dropped without a row.
    model.addVariable(3, true, 0, true);
    model.addVariable(0, true, 0, true);
    model.addVariable(1024, true, 0, true);
    EXPECT_EQ(model.rowCount(), 0);
    // The third argument becomes the row's axis and the fourth its isEnabled flag, as the get()
    // checks below show by role name.
    model.addVariable(32, false, 2, true);
    model.addVariable(128, true, 1, false);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.get(0).value("displayName"), "Stability");
    EXPECT_EQ(model.get(0).value("axis"), 2);
    EXPECT_EQ(model.get(1).value("displayName"), "Unweighted intensity");
    EXPECT_EQ(model.get(1).value("isEnabled"), false);
    EXPECT_EQ(model.get(1).value("groupEntries").toStringList(), QStringList());
    EXPECT_EQ(model.get(1).value("value").toFloat(), 0.0f);

    // Only ids 4, 8 and 256 leave axis 0; ids that get no row, such as 0 and 3, also map to 0.
    for (int id : {1, 2, 16, 32, 64, 128, 512, 0, 3})
        EXPECT_EQ(PlotVariableListModel::axisOf(id), 0) << id;
    EXPECT_EQ(PlotVariableListModel::axisOf(4), 1);
    EXPECT_EQ(PlotVariableListModel::axisOf(8), 2);
    EXPECT_EQ(PlotVariableListModel::axisOf(256), 3);

    model.clear();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(check.findings(), QString());
}

// Selection and value are editable; only a change is stored and announced, for its role.
TEST_F(PlotVariableListModelTest, SetDataOnlyAnnouncesChanges)
{
    PlotVariableListModel model;
    ModelCheck check(&model);
    model.setDeviceType(kUvAndIr);
    model.setUserRoles(2);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex first = model.index(0, 0);
    const QModelIndex fourth = model.index(3, 0);

    // Row 0 is already selected, so setting it again stores nothing, returns false and emits no
    // dataChanged.
    EXPECT_FALSE(model.setData(first, true, IsSelected));
    EXPECT_TRUE(model.setData(fourth, true, IsSelected));
    EXPECT_TRUE(model.setData(fourth, 12.5, Value));
    // 12.5 as a float equals the stored 12.5, so this counts as no change.
    EXPECT_FALSE(model.setData(fourth, 12.5f, Value));
    EXPECT_FALSE(model.setData(fourth, 99, Axis));
    EXPECT_FALSE(model.setData(fourth, "x", DisplayName));
    // Mask 2 on kUvAndIr gives seven rows, 0 to 6, so row 7 is an invalid index.
    EXPECT_FALSE(model.setData(model.index(7, 0), true, IsSelected));
    ASSERT_EQ(changed.count(), 2);
    // The third argument of dataChanged is the list of changed roles, one per accepted edit.
    EXPECT_EQ(changed.at(0).at(2).value<QList<int>>(), QList<int>{IsSelected});
    EXPECT_EQ(changed.at(1).at(2).value<QList<int>>(), QList<int>{Value});
    EXPECT_EQ(model.data(fourth, IsSelected), true);
    EXPECT_EQ(model.data(fourth, Value).toFloat(), 12.5f);

    // Rebuilding drops the selections.
    model.setUserRoles(4);
    EXPECT_EQ(model.data(model.index(3, 0), IsSelected), false);
    EXPECT_FALSE(model.data(model.index(0, 0), Styles + 1).isValid());
    EXPECT_FALSE(model.data(model.index(0, 0), DisplayName - 1).isValid());
    EXPECT_EQ(check.findings(), QString());
}

} // namespace

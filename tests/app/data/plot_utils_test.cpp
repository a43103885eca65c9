/*
 * Checks how PlotUtils fills a PlotBuffer's CSV columns, either from a variable bit mask with a
 * device type or from the selected rows of a plot-variable item model. "Time" always comes first.
 * Each call replaces the buffer's columns and returns whether any variable column was added. The
 * table cases show that a device without filters gets no filter columns, and that bits outside the
 * recording list add nothing.
 */
#include "data/plot_utils.h"

#include <gtest/gtest.h>

#include <QStandardItemModel>
#include <QStringList>

#include <string>
#include <vector>

namespace {

constexpr uint64_t kUvAndIrFilters = 0x0011723061116000ull; // class 6, sensor TG
constexpr uint64_t kUvFilterOnly = 0x0011723061112000ull;   // class 6, sensor TC
constexpr uint64_t kIrFilterOnly = 0x0011723061114000ull;   // class 6, sensor TE
constexpr uint64_t kNoFilters = 0x0011723051116000ull;      // class 5, sensor TG

// Ten names per channel, such as "Intensity UV Filter 1" to "Intensity UV Filter 10".
std::vector<std::string> filterNames(const char* channel)
{
    std::vector<std::string> names;
    for (int k = 1; k <= 10; ++k)
        names.push_back(std::string("Intensity ") + channel + " Filter " + std::to_string(k));
    return names;
}

// Concatenates the name lists in order, to spell out an expected column list.
std::vector<std::string> join(std::vector<std::vector<std::string>> parts)
{
    std::vector<std::string> all;
    for (auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct MaskCase {
    const char* name;
    uint32_t mask;
    uint64_t deviceType;
    std::vector<std::string> columns;
    // The expected return value: whether any column besides "Time" was produced.
    bool anyVariable;
};

class ColumnsForMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ColumnsForMaskTest, ColumnsFollowTheRecordingOrder)
{
    const MaskCase& c = GetParam();
    PlotBuffer buffer;
    // The buffer starts with stale columns and one sample. The call must replace the columns and
    // drop the sample.
    buffer.setColumns({"Old", "Stale"});
    buffer.appendKeepingAll(Time::fromMSecsSinceEpoch(5), {1.0});

    EXPECT_EQ(PlotUtils::csvColumnNamesForMask(buffer, c.mask, c.deviceType), c.anyVariable);
    EXPECT_EQ(buffer.columnNames(), c.columns);
    EXPECT_TRUE(buffer.isEmpty()); // the old samples are gone
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnsForMaskTest,
    ::testing::Values(
        MaskCase{"none", 0, kUvAndIrFilters, {"Time"}, false},
        MaskCase{"intensityAndBlock", 1 | 2, kNoFilters, {"Time", "Intensity", "BlockIntensity"}, true},
        MaskCase{"everything", 1 | 2 | 4 | 8 | 16 | 256 | 512, kUvAndIrFilters,
                 join({{"Time", "Intensity", "BlockIntensity"}, filterNames("UV"), filterNames("IR"),
                       {"IntensityThreshold", "StateFlameOnOff", "ActiveRange", "DeviceTemperature"}}),
                 true},
        MaskCase{"uvFiltersOnly", 512 | 8, kUvFilterOnly, join({{"Time"}, filterNames("UV"), {"ActiveRange"}}), true},
        MaskCase{"irFiltersOnly", 512, kIrFilterOnly, join({{"Time"}, filterNames("IR")}), true},
        // A device without filters has no filter intensities to record.
        MaskCase{"filterIntensitiesWithoutFilters", 512, kNoFilters, {"Time"}, false},
        // Variables outside the recording list add nothing.
        MaskCase{"unlistedVariables", 32 | 64 | 128, kUvAndIrFilters, {"Time"}, false}),
    [](const ::testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// The interface's plot-variable list as a plain item model with its three roles.
QStandardItemModel* variableList(const std::vector<std::tuple<int, bool, QStringList>>& rows)
{
    auto* model = new QStandardItemModel;
    for (const auto& [id, selected, group] : rows) {
        auto* item = new QStandardItem;
        item->setData(id, PlotUtils::kInternalIdRole);
        item->setData(selected, PlotUtils::kIsSelectedRole);
        item->setData(group, PlotUtils::kGroupEntriesRole);
        model->appendRow(item);
    }
    return model;
}

TEST(PlotUtilsTest, ColumnNamesComeFromTheSelectedRowsInRowOrder)
{
    // Unselected row 2 is skipped. Row 512 contributes its two group titles in place of one name,
    // and row 8 adds "ActiveRange".
    std::unique_ptr<QStandardItemModel> model(variableList({
        {1, true, {}},
        {2, false, {}},
        {512, true, {"UV #1 title", "UV #2 title"}},
        {8, true, {}},
    }));
    PlotBuffer buffer;
    EXPECT_TRUE(PlotUtils::csvColumnNames(buffer, model.get()));
    EXPECT_EQ(buffer.columnNames(),
              (std::vector<std::string>{"Time", "Intensity", "UV #1 title", "UV #2 title", "ActiveRange"}));

    std::unique_ptr<QStandardItemModel> nothingSelected(variableList({{1, false, {}}, {4, false, {}}}));
    // With nothing selected, the columns shrink to "Time" alone and the result is false. A null
    // model also gives false.
    EXPECT_FALSE(PlotUtils::csvColumnNames(buffer, nothingSelected.get()));
    EXPECT_EQ(buffer.columnNames(), (std::vector<std::string>{"Time"}));
    EXPECT_FALSE(PlotUtils::csvColumnNames(buffer, nullptr));
}

} // namespace

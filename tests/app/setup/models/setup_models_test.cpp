// The filter and auto-learn list models under Qt's model checker.

#include "../autolearn_cases.h"
#include "../../shell/model_test_support.h"

#include "setup/autolearn_algorithm.h"
#include "setup/filter_data.h"
#include "setup/models/autolearn_list_model.h"
#include "setup/models/filter_list_model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace SetupModelsTest {

using R = FilterListModel::Roles;

// A fresh model already has ten named rows with empty values; row 10 and the role after the last
// one give invalid values, and the model checker reports nothing.
TEST(FilterListModel, NewModelHasTenRowsWithoutData)
{
    FilterListModel model;
    ModelCheck check(&model);
    ASSERT_EQ(model.rowCount(), 10);
    EXPECT_EQ(value(model, 0, R::DisplayNameRole).toString(), QStringLiteral("Filter 1"));
    EXPECT_EQ(value(model, 9, R::DisplayNameRole).toString(), QStringLiteral("Filter 10"));
    EXPECT_FALSE(model.hasFlameData());
    EXPECT_FALSE(value(model, 3, R::HasBacklightDataRole).toBool());
    EXPECT_EQ(value(model, 3, R::MinFlameUVRole).toFloat(), 0.0f);
    EXPECT_FALSE(value(model, 10, R::FilterIdRole).isValid());
    EXPECT_FALSE(value(model, 0, R::HasBacklightDataRole + 1).isValid());
    EXPECT_TRUE(check.findings().isEmpty()) << check.findings().toStdString();
}

// The UV ratio uses floors: flame is `max(limUV, 3000)` and background is `max(limUV, 1000)`; both
// valid gives their quotient, and one side alone gives that side. If `limUV` is below 1000, both
// valid gives 3000 / 1000 = 3.
TEST(FilterListModel, AutoLearnDataGivesRatiosFloorsAndRatings)
{
    const uint64_t uvType = AutoLearnCases::deviceType(2);
    struct Case {
        const char* name;
        bool flameValid, backlightValid;
    };
    const Case cases[] = {{"both", true, true}, {"flame only", true, false}, {"neither", false, false}};
    for (const Case& c : cases) {
        FilterListModel model;
        ModelCheck check(&model);
        model.setFilterData(FilterData());
        AutoLearn::Data data = AutoLearnCases::example();
        data.flame.valid = c.flameValid;
        data.backlight.valid = c.backlightValid;
        // Exactly one `hasDataChanged` must follow each `setAutoLearnData`, whichever flags
        // change.
        QSignalSpy flags(&model, &FilterListModel::hasDataChanged);
        model.setAutoLearnData(data, uvType);
        EXPECT_EQ(flags.count(), 1) << c.name;
        ASSERT_EQ(model.rowCount(), 10) << c.name;
        EXPECT_EQ(model.hasFlameData(), c.flameValid) << c.name;
        EXPECT_EQ(model.hasBacklightData(), c.backlightValid) << c.name;
        EXPECT_EQ(value(model, 0, R::DisplayNameRole).toString(), QStringLiteral("Filter 1")) << c.name;
        EXPECT_EQ(value(model, 0, R::RobustnessRole).toInt(), 0) << c.name;
        const auto [limUV, limIR] = AutoLearn::Algorithm::intensityLimits(2);
        const float a = static_cast<float>(std::max(limUV, 3000u));
        const float b = static_cast<float>(std::max(limUV, 1000u));
        const float expected = c.flameValid && c.backlightValid ? a / b : (c.flameValid ? a : b);
        EXPECT_FLOAT_EQ(value(model, 0, R::RatioUVRole).toFloat(), expected) << c.name;
        EXPECT_EQ(value(model, 0, R::MinFlameUVRole).toFloat(), 3000.0f) << c.name;
        EXPECT_EQ(value(model, 0, R::QualityUVRole).toInt(),
                  static_cast<int>(AutoLearn::Algorithm::rateFilterUV(data, 0, 2).quality))
            << c.name;
        // Filter 8: flame minimum, background maximum and IR floor all 0.
        if (c.flameValid && c.backlightValid && limIR == 0) {
            EXPECT_EQ(value(model, 7, R::RatioIRRole).toFloat(), 0.0f) << c.name;
        }
        EXPECT_TRUE(check.findings().isEmpty()) << c.name << check.findings().toStdString();
    }
}

// Device type 0 gives a single row, and `setFilterData` keeps it at one; `setData` takes
// robustness and IR ratio but rejects quality and any row past the last.
TEST(FilterListModel, DeviceWithoutFiltersHasOneRowAndSetDataTakesThreeRoles)
{
    FilterListModel model;
    ModelCheck check(&model);
    model.setAutoLearnData(AutoLearnCases::example(), 0);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(value(model, 0, R::DisplayNameRole).toString(), QStringLiteral("Filter 1"));
    model.setFilterData(FilterData());
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_TRUE(model.setData(model.index(0), 7, R::RobustnessRole));
    EXPECT_EQ(value(model, 0, R::RobustnessRole).toInt(), 7);
    EXPECT_TRUE(model.setData(model.index(0), 2.5, R::RatioIRRole));
    EXPECT_FALSE(model.setData(model.index(0), 1, R::QualityUVRole));
    EXPECT_FALSE(model.setData(model.index(1), 1, R::RobustnessRole));
    EXPECT_TRUE(check.findings().isEmpty()) << check.findings().toStdString();
}

using A = AutoLearnListModel::DataRoles;

// Builds data where only the flame side is valid; the two comments, "ab" and "cd", make the
// display text "abcd".
AutoLearn::Data flameOnly(uint16_t range, uint32_t kind, uint32_t date)
{
    AutoLearn::Data data;
    data.flame.valid = true;
    data.flame.range = range;
    data.flame.storageKind = kind;
    data.flame.date = date;
    data.flame.comment = "ab";
    data.backlight.comment = "cd";
    return data;
}

// Empty data adds no row; identical data gets two rows with distinct lower-case braced ids; the
// placeholder row reports every flag true and its text as the flame comment.
TEST(AutoLearnListModel, RowsIdsPlaceholdersAndActiveRange)
{
    AutoLearnListModel model;
    ModelCheck check(&model);
    model.addData(AutoLearn::Data{});
    EXPECT_EQ(model.rowCount(), 0);

    const auto data = flameOnly(1, AutoLearn::Internal, 3600);
    model.addData(data);
    model.addData(data);
    model.addDummyEntry(QStringLiteral("No measurement"));
    ASSERT_EQ(model.rowCount(), 3);
    const QString id0 = value(model, 0, A::UUID).toString();
    EXPECT_EQ(id0.size(), 38);
    EXPECT_TRUE(id0.startsWith('{') && id0.endsWith('}'));
    EXPECT_EQ(id0, id0.toLower());
    EXPECT_NE(id0, value(model, 1, A::UUID).toString());
    EXPECT_EQ(value(model, 0, Qt::DisplayRole).toString(), QStringLiteral("abcd"));

    EXPECT_TRUE(value(model, 2, A::IsDummyEntry).toBool());
    EXPECT_TRUE(value(model, 2, A::HasFlameData).toBool());
    EXPECT_TRUE(value(model, 2, A::HasBacklightData).toBool());
    EXPECT_TRUE(value(model, 2, A::IsActiveRange).toBool());
    EXPECT_EQ(value(model, 2, A::CommentFlame).toString(), QStringLiteral("No measurement"));
    EXPECT_EQ(model.roleNames().value(A::IsDummyEntry), QByteArray("isDummy"));

    EXPECT_FALSE(value(model, 0, A::IsActiveRange).toBool());
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    // Row 0's data is for range 1 and turns active with `Range::B`; setting the same range again
    // emits no `dataChanged`.
    model.setActiveRange(FlameMonitor::Range::B);
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(value(model, 0, A::IsActiveRange).toBool());
    model.setActiveRange(FlameMonitor::Range::B);
    EXPECT_EQ(changes.count(), 1);

    EXPECT_TRUE(model.findData(id0).has_value());
    // Lookup needs the exact id string; one missing its brace finds nothing, and removing an
    // unknown id leaves the rows as they were.
    EXPECT_FALSE(model.findData(id0.mid(1)).has_value());
    model.removeEntry(id0);
    EXPECT_EQ(model.rowCount(), 2);
    model.removeEntry(QStringLiteral("{none}"));
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_FALSE(value(model, 2, A::UUID).isValid());
    EXPECT_TRUE(check.findings().isEmpty()) << check.findings().toStdString();
}

// An Internal date is shown as an operating time, with "absolute" equal to it and no UTC text; an
// External date is measured against the reference clock and shown as UTC text only.
TEST(AutoLearnListModel, TimeDescriptionsByKind)
{
    AutoLearnListModel model;
    model.setTimeReference(DeviceClock{1700000000, 0});
    model.addData(flameOnly(0, AutoLearn::Internal, 3600));
    model.addData(flameOnly(0, AutoLearn::External, 1700000000));
    const QVariantMap internal = value(model, 0, A::DateFlame).toMap();
    EXPECT_EQ(internal.value("numeric").toUInt(), 3600u);
    EXPECT_TRUE(internal.value("utc").toString().isEmpty());
    EXPECT_FALSE(internal.value("opTime").toString().isEmpty());
    EXPECT_EQ(internal.value("absolute"), internal.value("opTime"));
    const QVariantMap clock = value(model, 1, A::DateFlame).toMap();
    EXPECT_EQ(clock.value("utc").toString(), QStringLiteral("2023-11-14 22:13"));
    EXPECT_TRUE(clock.value("opTime").toString().isEmpty());
}

// Merging no rows gives neither side valid; with rows, only those for the first row's range are
// merged, so the range-1 row's date 20 is ignored.
TEST(AutoLearnListModel, MergedDataOfNoRowsIsEmpty)
{
    AutoLearnListModel model;
    const AutoLearn::Data merged = model.mergedData();
    EXPECT_FALSE(merged.flame.valid);
    EXPECT_FALSE(merged.backlight.valid);
    model.addData(flameOnly(0, AutoLearn::Internal, 10));
    model.addData(flameOnly(1, AutoLearn::Internal, 20)); // another range: skipped
    EXPECT_EQ(model.mergedData().flame.date, 10u);
}

} // namespace SetupModelsTest

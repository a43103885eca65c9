// The parameter list model under Qt's model checker: its row tables, the range slots, value
// formats, stored sets and values handed in from another thread.

#include "app/shell/model_test_support.h"

#include "data/parameters/parameter_list_model.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace ParameterListModelTest {

using Model = ParameterListModel;

// Reads one role through the support header's value() helper and turns it into a string, so an
// invalid variant (a row past the end, say) compares equal to an empty string.
QString text(const Model& model, int row, int role) { return value(model, row, role).toString(); }

// Finds the first row whose DisplayName equals the given name, so tests can reach a row by its
// visible name; it returns -1 when no row matches.
int rowNamed(const Model& model, const QString& name)
{
    for (int row = 0; row < model.rowCount(); ++row)
        if (text(model, row, Model::DisplayName) == name)
            return row;
    // -1 never matches a real row, so a caller's ASSERT_EQ or EXPECT_GE on the result fails
    // visibly.
    return -1;
}

// Each init call replaces the whole table instead of appending, which is why the count stays at 46
// after the second call and is not 92.
TEST(ParameterListModel, ServiceAndErrorCounterTablesHave46RowsWithoutChanges)
{
    Model model;
    ModelCheck check(&model);
    EXPECT_EQ(model.rowCount(), 0);

    model.initDevParams();
    ASSERT_EQ(model.rowCount(), 46);
    EXPECT_EQ(text(model, 0, Model::DisplayName), "Safety Tag");
    EXPECT_EQ(text(model, 4, Model::DisplayName), "Firmware Version");
    EXPECT_EQ(value(model, 4, Model::AccessRights).toInt(), 1);
    EXPECT_EQ(value(model, 5, Model::AccessRights).toInt(), 3);
    // Row 24's name is split over exactly two lines by one embedded newline.
    EXPECT_EQ(text(model, 24, Model::DisplayName).count(QLatin1Char('\n')), 1);
    EXPECT_EQ(text(model, 45, Model::DisplayName), "GainBlockingTime");
    // Service rows are keyed by a SafetyKey, whereas the error-counter rows below are keyed by a
    // plain uint16_t object id.
    EXPECT_EQ(std::get<ParameterFile::SafetyKey>(model.parameterKey(45)).id, SafetyParamId::GainBlockingTime);
    for (int row = 0; row < 46; ++row) {
        EXPECT_FALSE(value(model, row, Model::HasChange).toBool()) << row;
        EXPECT_EQ(text(model, row, Model::OldValue), "") << row;
        EXPECT_EQ(value(model, row, Model::Index).toInt(), row);
    }

    model.initErrorCountParams();
    ASSERT_EQ(model.rowCount(), 46);
    EXPECT_EQ(text(model, 0, Model::DisplayName), "00_OwnAnalogUV");
    EXPECT_EQ(text(model, 1, Model::DisplayName), "00_OwnAnalogUV_Info");
    EXPECT_EQ(text(model, 20, Model::DisplayName), "0A_MCCompare");
    EXPECT_EQ(std::get<uint16_t>(model.parameterKey(12)), 3633); // check 6 reads counter 3633
    EXPECT_EQ(std::get<uint16_t>(model.parameterKey(37)), 3681);
    EXPECT_EQ(text(model, 38, Model::Category), "ICom Error");
    EXPECT_EQ(std::get<uint16_t>(model.parameterKey(45)), 3767);
    EXPECT_EQ(text(model, 45, Model::DisplayName), "MessageTimeouts");
    EXPECT_TRUE(model.sourceUUID().isEmpty());
    // A row one past the end yields a key holding its first alternative and an invalid QVariant,
    // with no assertion or throw.
    EXPECT_EQ(model.parameterKey(46).index(), 0u);
    EXPECT_FALSE(value(model, 46, Model::DisplayName).isValid());
    // The checker collects findings across every call above, including both table resets, so one
    // check at the end covers them all.
    EXPECT_TRUE(check.findings().isEmpty()) << check.findings().toStdString();
}

// Filter UV keeps one slot per range, while Reset Switch Counter keeps a single value that is
// shared by every range.
TEST(ParameterListModel, AnEditLandsInTheSlotOfTheSelectedRangeOnlyForRangeParameters)
{
    Model model;
    ModelCheck check(&model);
    model.initDevParams();
    const int filterUV = rowNamed(model, QStringLiteral("Filter UV"));
    const int resetCounter = rowNamed(model, QStringLiteral("Reset Switch Counter"));
    ASSERT_EQ(filterUV, 6);
    ASSERT_EQ(resetCounter, 19);

    // The range is selected before the spy is attached, so the spy counts only the two edits.
    model.selectRange(2);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    EXPECT_TRUE(model.setData(model.index(filterUV, 0), QStringLiteral("5"), Model::NewValue));
    EXPECT_TRUE(model.setData(model.index(resetCounter, 0), QStringLiteral("5"), Model::NewValue));
    ASSERT_EQ(changed.size(), 2);
    // Argument 2 of dataChanged is the role list; an edit reports NewValue and HasChange together
    // because one edit changes both.
    EXPECT_EQ(changed[0][2].value<QList<int>>(), (QList<int>{Model::NewValue, Model::HasChange}));
    EXPECT_TRUE(value(model, filterUV, Model::HasChange).toBool());

    model.selectRange(0);
    // Range 0's slot for Filter UV was never edited, so it shows empty and has no change.
    EXPECT_EQ(text(model, filterUV, Model::NewValue), "");
    EXPECT_FALSE(value(model, filterUV, Model::HasChange).toBool());
    // The range-independent row keeps its one value whatever range is shown.
    EXPECT_EQ(text(model, resetCounter, Model::NewValue), "5");
    EXPECT_TRUE(value(model, resetCounter, Model::HasChange).toBool());
    model.selectRange(3);
    EXPECT_EQ(text(model, resetCounter, Model::NewValue), "5");

    changed.clear();
    // Only NewValue is editable. HasChange, AccessRights and Index are refused, and so is 300,
    // which is no role of the model.
    for (const int role : {int(Model::HasChange), int(Model::AccessRights), int(Model::Index), 300})
        EXPECT_FALSE(model.setData(model.index(filterUV, 0), QStringLiteral("1"), role)) << role;
    // Row 46 is past the end, so the edit is refused even though the role is valid.
    EXPECT_FALSE(model.setData(model.index(46, 0), QStringLiteral("1"), Model::NewValue));
    model.selectRange(3); // the range shown already: nothing to tell
    // The spy stays empty: refused edits emit nothing, and reselecting the shown range emits
    // nothing either.
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(check.findings().isEmpty()) << check.findings().toStdString();
}

// With no rows, selecting a range only stores it. Index 1 reads back as Range::B, and the
// out-of-range index 4 leaves B in place.
TEST(ParameterListModel, SelectingARangeOnAnEmptyModelStoresItAndTouchesNoRow)
{
    Model model;
    ModelCheck check(&model);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    model.selectRange(1);
    EXPECT_EQ(model.selectedRange(), FlameMonitor::Range::B);
    EXPECT_TRUE(changed.isEmpty());
    model.selectRange(4); // no such range
    EXPECT_EQ(model.selectedRange(), FlameMonitor::Range::B);
}

// Worked err_stat cases: 258 is 0x102, so state 1 (Successful) and counter 2; 1023 is 0x3FF, so
// state 3 (Invalid) and counter 255; 512 gives state 2 (Canceled) and counter 0. Text that is not
// a number reads as 0. hex32err prints the hex value and then one name per set low bit. The top
// byte picks the check, so 0x12 is check 18 and 0x13 is check 19, which adds no names. u16 and the
// empty type pass text through, and an invalid variant gives an empty string.
TEST(ParameterListModel, ValueFormats)
{
    struct Case {
        const char* type;
        QVariant value;
        QString expected;
    };
    const QString br = QStringLiteral("<br>");
    const std::vector<Case> cases{
        {"err_stat", 258, QStringLiteral("State: Successful - Counter: 2")},
        {"err_stat", 0, QStringLiteral("State: Error - Counter: 0")},
        {"err_stat", 1023, QStringLiteral("State: Invalid - Counter: 255")},
        {"err_stat", 512, QStringLiteral("State: Canceled - Counter: 0")},
        {"err_stat", QStringLiteral("no number"), QStringLiteral("State: Error - Counter: 0")},
        {"err_stat", QStringLiteral("258"), QStringLiteral("State: Successful - Counter: 2")},
        {"hex32", 255, QStringLiteral("0x000000FF")},
        {"hex32", QStringLiteral("3735928559"), QStringLiteral("0xDEADBEEF")},
        // Check 1 uses list 0: bits 0 and 1 name the first two errors, in bit order.
        {"hex32err", 0x01000003u, QStringLiteral("0x01000003") + br + "ADC_TEST_AMPLITUDE_HIGH" + br + "ADC_TEST_AMPLITUDE_LOW"},
        // Check 3 uses list 1, which has one name: bit 1 lies beyond it.
        {"hex32err", 0x03000003u, QStringLiteral("0x03000003") + br + "ADC_TEST_DIFFERENCE_TOO_HIGH"},
        // Check 18 uses list 8.
        {"hex32err", 0x12000002u, QStringLiteral("0x12000002") + br + "RELAIS_WARN_NOT_CLOSED"},
        {"hex32err", 0x13000003u, QStringLiteral("0x13000003")},
        {"u16", QStringLiteral("42"), QStringLiteral("42")},
        {"", QStringLiteral("text"), QStringLiteral("text")},
        {"hex32", QVariant(), QString()},
    };
    // On failure, the message names the type and the input so the failing case can be found.
    for (const auto& c : cases)
        EXPECT_EQ(Model::formatValue(QString::fromLatin1(c.type), c.value), c.expected) << c.type << " " << c.value.toString().toStdString();
}

// An entry with two values fills both the old and new value and counts as a change. An entry with
// one value fills only the new value and shows no change.
TEST(ParameterListModel, AStoredSetGivesOneRowPerEntryAnd16PerFilter)
{
    ParameterFile set;
    set.setId("0b5b0e54-3cb0-4a35-9a4e-2f1c3f0d4b71");
    set.addEntry(ParameterFile::Key{uint16_t{128}}, "31", "12");
    set.addEntry(ParameterFile::Key{ParameterFile::SafetyKey{SafetyParamId::FFDT, FlameMonitor::Range::B}}, "150");
    set.addEntry(ParameterFile::Key{ParameterFile::SafetyKey{SafetyParamId::KivoTime, std::nullopt}}, "3600");
    set.addEntry(ParameterFile::Key{CommonParamId::SafetyTag}, "5AFE0042");

    Model model;
    ModelCheck check(&model);
    // Range 2 is chosen beforehand to show that loading a set puts the selection back to Range::A.
    model.selectRange(2);
    model.setParameterSet(set);
    ASSERT_EQ(model.rowCount(), 4);
    EXPECT_EQ(model.selectedRange(), FlameMonitor::Range::A);
    EXPECT_EQ(text(model, 0, Model::OldValue), "31");
    EXPECT_EQ(text(model, 0, Model::NewValue), "12");
    EXPECT_TRUE(value(model, 0, Model::HasChange).toBool());
    EXPECT_EQ(text(model, 1, Model::NewValue), "150");
    EXPECT_FALSE(value(model, 1, Model::HasChange).toBool());
    // The range B entry and the range-independent entry land in different categories.
    EXPECT_NE(text(model, 1, Model::Category), text(model, 2, Model::Category));
    EXPECT_EQ(model.sourceUUID(), QString::fromStdString(set.id()));

    ParameterFile::FilterPair filter;
    filter.oldValue.fill(7);
    filter.newValue.fill(9);
    // Each filter adds 16 rows after the 4 entries: indices 0 and 9 give rows 4 to 19 ("Filter
    // 01") and rows 20 to 35 ("Filter 10"). Row 35 is therefore the 16th amplitude of filter 10.
    set.setFilter(0, filter);
    set.setFilter(9, filter);
    model.setParameterSet(set);
    ASSERT_EQ(model.rowCount(), 4 + 32);
    EXPECT_EQ(text(model, 4, Model::Category), "Filter 01");
    EXPECT_EQ(text(model, 4, Model::DisplayName), "Amplitude 01");
    EXPECT_EQ(text(model, 35, Model::Category), "Filter 10");
    EXPECT_EQ(text(model, 35, Model::DisplayName), "Amplitude 16");
    EXPECT_EQ(text(model, 35, Model::OldValue), "7");
    EXPECT_EQ(text(model, 35, Model::NewValue), "9");

    // Equal records: nothing to write, no rows.
    model.resetRows({}, {}, 0);
    EXPECT_EQ(model.rowCount(), 0);
    // resetRows compares two records and builds one row per differing field. Only ffdt of range 0
    // differs here, so there is one row showing 12, and no set means no source UUID.
    SafetyParameters::All changed;
    changed.ranges[0].ffdt = 12;
    model.resetRows({}, changed, 0);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(text(model, 0, Model::NewValue), "12");
    EXPECT_TRUE(model.sourceUUID().isEmpty());
    EXPECT_EQ(model.parameterKey(0).index(), 0u);
    EXPECT_TRUE(check.findings().isEmpty()) << check.findings().toStdString();
}

// A set of every group the export offers lists each parameter under a name of its own, in
// both languages: the restore list is where the user sees what is about to be written.
TEST(ParameterListModel, EveryRowOfAnExportedSetIsNamed)
{
    // Pairs a locale with the names its two current-output channels must get in that language.
    struct Language {
        const char* code;
        const char* firstChannel;
        const char* secondChannel;
    };
    for (const Language& language : {Language{"en_US", "Channel of current output 1", "Channel of current output 2"},
                                      Language{"de_DE", "Kanal des Stromausgangs 1", "Kanal des Stromausgangs 2"}}) {
        SCOPED_TRACE(language.code);
        TranslationScope scope(language.code);
        ASSERT_TRUE(scope.loaded());
        ParameterFile set;
        // Shifting SafetyRangeA left by 1 to 3 selects the groups of the next ranges, so all
        // ranges plus bus and output settings are exported.
        set.setGroups(ParameterFile::SafetyRangeIndependent | ParameterFile::SafetyRangeA | ParameterFile::SafetyRangeA << 1 |
                      ParameterFile::SafetyRangeA << 2 | ParameterFile::SafetyRangeA << 3 | ParameterFile::BusSettings |
                      ParameterFile::CurrentOutputSettings);
        SafetyParameters::All settings;
        // Passing the same record as old and new still lists every parameter of each chosen group.
        set.setParameters(settings, settings);
        Model model;
        model.setParameterSet(set);
        ASSERT_GT(model.rowCount(), 60);
        for (int row = 0; row < model.rowCount(); ++row) {
            const QString name = text(model, row, Model::DisplayName);
            // An empty name, or one containing an underscore, means a raw id or text id reached
            // the list instead of a translated name.
            EXPECT_FALSE(name.isEmpty() || name.contains(QLatin1Char('_'))) << "row " << row << ": '" << name.toStdString() << "'";
        }
        // Each current output must appear under its own numbered name, not a shared one.
        EXPECT_GE(rowNamed(model, QString::fromUtf8(language.firstChannel)), 0);
        EXPECT_GE(rowNamed(model, QString::fromUtf8(language.secondChannel)), 0);
    }
}

// Values read in another thread reach the rows only in the model's thread, and never rows of
// a later row set.
TEST(ParameterListModel, ValuesFromAnotherThreadArriveInTheModelsThreadAndSkipReplacedRows)
{
    Model model;
    ModelCheck check(&model);
    model.initDevParams();
    // The sink is a shared_ptr that can outlive the model, which lets the orphan case below hand
    // it values after the model is destroyed.
    const auto sink = model.valueSink();
    // Every value carries the generation of the row set it was read for; the model drops values
    // whose generation no longer matches.
    const uint64_t generation = model.generation();
    std::thread writer([&] {
        for (int row = 0; row < 46; ++row)
            sink->setValues(generation, row, FlameMonitor::Range::A, QString::number(row), QString::number(row));
    });
    int seen = 0;
    // Views read while the writer hands values in.
    EXPECT_TRUE(processEventsUntil([&] {
        seen = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            seen += text(model, row, Model::OldValue).isEmpty() ? 0 : 1;
        return seen == 46;
    }));
    writer.join();
    EXPECT_EQ(text(model, 45, Model::NewValue), "45");

    // A new table starts a new generation, so the stale value below is dropped. Row 2 keeps the
    // err_stat text of an empty value instead of "Successful - Counter: 2".
    model.initErrorCountParams();
    sink->setValues(generation, 2, FlameMonitor::Range::A, QStringLiteral("258"), QStringLiteral("258"));
    QCoreApplication::processEvents();
    EXPECT_EQ(text(model, 2, Model::OldValue), "State: Error - Counter: 0");

    // A model that is gone takes nothing.
    std::shared_ptr<Model::ValueSink> orphan;
    {
        Model gone;
        gone.initDevParams();
        orphan = gone.valueSink();
    }
    // The model is already destroyed, so the sink must accept the call and deliver nothing.
    orphan->setValues(1, 0, FlameMonitor::Range::A, QStringLiteral("1"), QStringLiteral("1"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(check.findings().isEmpty()) << check.findings().toStdString();
}

} // namespace ParameterListModelTest

/*
 * Tests BaseListModel's row access and SortFilterModel's filtering, sorting, limit and property
 * signals over a small editable FruitModel. The proxy is attached to the source with
 * setBaseSourceModel, and names() reads the Name role row by row from either model, so each case
 * compares the visible order. Parameterized cases set the filter role to Name first and then apply
 * their own setup. The last tests run Qt's model checker while the source is inserted into,
 * edited, removed from, reset and detached, and fail on any warning the checker logs.
 */
#include "shell/framework/base_list_model.h"
#include "shell/framework/sort_filter_model.h"

#include "support/log_capture.h"

#include "support/qt_print.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// A small editable list model with a text, two flags and a section, as the program's models
// have them.
class FruitModel : public BaseListModel {
public:
    // Roles start at Qt::UserRole so they do not collide with Qt's built-in roles, and Name also
    // answers Qt::DisplayRole.
    enum Roles { Name = Qt::UserRole, Ripe, Local, Section };

    struct Row {
        QString name;
        bool ripe;
        bool local;
        QString section;
    };

    explicit FruitModel(std::vector<Row> rows = {})
        : m_rows(std::move(rows))
    {
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        // A flat list: any valid parent has no children, as Qt list models require.
        return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        // Indexes that are invalid or have a parent get an empty QVariant, which is why get()
        // outside the model yields undefined values.
        if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
            return {};
        const Row& row = m_rows[static_cast<size_t>(index.row())];
        switch (role) {
        case Qt::DisplayRole:
        case Name:
            return row.name;
        case Ripe:
            return row.ripe;
        case Local:
            return row.local;
        case Section:
            return row.section;
        default:
            return {};
        }
    }

    // These names become the keys of the map that get() returns.
    QHash<int, QByteArray> roleNames() const override
    {
        return {{Name, "name"}, {Ripe, "ripe"}, {Local, "local"}, {Section, "section"}};
    }

    void append(const Row& row)
    {
        // The new row's index is the old count. The begin/end pair around the push lets an
        // attached proxy and the model checker see the insertion.
        const int at = rowCount();
        beginInsertRows({}, at, at);
        m_rows.push_back(row);
        endInsertRows();
    }
    void removeFirst()
    {
        beginRemoveRows({}, 0, 0);
        m_rows.erase(m_rows.begin());
        endRemoveRows();
    }
    void rename(int row, const QString& name)
    {
        m_rows[static_cast<size_t>(row)].name = name;
        // Both roles changed, since Name and DisplayRole return the same text.
        emit dataChanged(index(row), index(row), {Name, Qt::DisplayRole});
    }
    void replaceAll(std::vector<Row> rows)
    {
        // Replacing every row is announced as a reset rather than as row by row changes.
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

private:
    std::vector<Row> m_rows;
};

// Mixed-case names and sections "B" and "a" exercise the case-sensitive sort. Ripe rows are Alpha,
// Gamma and ALPINE; Local rows are beta and Gamma.
std::vector<FruitModel::Row> fruits()
{
    return {
        {"Alpha", true, false, "B"},
        {"beta", false, true, "a"},
        {"Gamma", true, true, "B"},
        {"delta", false, false, "a"},
        {"ALPINE", true, false, "a"},
    };
}

QStringList names(const QAbstractItemModel& model)
{
    QStringList out;
    for (int row = 0; row < model.rowCount(); ++row)
        out << model.index(row, 0).data(FruitModel::Name).toString();
    return out;
}

TEST(BaseListModelTest, GetReturnsEveryRoleOfARow)
{
    FruitModel model(fruits());
    // Row 2 is Gamma; every role in roleNames appears as a key.
    const QVariantMap row = model.get(2);
    EXPECT_EQ(row, (QVariantMap{{"name", "Gamma"}, {"ripe", true}, {"local", true}, {"section", "B"}}));
    EXPECT_EQ(model.rows(), 5);
    EXPECT_EQ(model.count(), 5);
}

TEST(BaseListModelTest, GetOutsideTheModelGivesEveryNameWithUndefinedValues)
{
    FruitModel model(fruits());
    // -1, one past the end and far past it all give the full set of role names, in QVariantMap's
    // sorted key order, with invalid values.
    for (int row : {-1, 5, 1000}) {
        const QVariantMap map = model.get(row);
        EXPECT_EQ(map.keys(), (QStringList{"local", "name", "ripe", "section"})) << row;
        for (const QVariant& value : map)
            EXPECT_FALSE(value.isValid()) << row;
    }
}

struct ProxyCase {
    const char* name;
    std::function<void(SortFilterModel&)> setup;
    QStringList expected;
};

void PrintTo(const ProxyCase& c, std::ostream* os) { *os << c.name; }

class SortFilterModelCaseTest : public ::testing::TestWithParam<ProxyCase> {};

TEST_P(SortFilterModelCaseTest, ShowsTheExpectedRowsInOrder)
{
    FruitModel source(fruits());
    SortFilterModel proxy;
    proxy.setBaseSourceModel(&source);
    // The filter role is set before each case's setup, so text filters match against names.
    proxy.setFilterRole(FruitModel::Name);
    GetParam().setup(proxy);
    EXPECT_EQ(names(proxy), GetParam().expected);
}

const auto byName = [](SortFilterModel& p) { p.setSortRole(FruitModel::Name); };

// The text filter is a case-insensitive substring with * and ? wildcards, and the limit applies
// after filtering and sorting. Conjunctive mode keeps rows with every bool role true, Disjunctive
// rows with any.
INSTANTIATE_TEST_SUITE_P(
    Cases, SortFilterModelCaseTest,
    ::testing::Values(
        ProxyCase{"unfiltered", [](SortFilterModel&) {}, {"Alpha", "beta", "Gamma", "delta", "ALPINE"}},
        ProxyCase{"emptyTextPassesAll", [](SortFilterModel& p) { p.setFilterText(""); }, {"Alpha", "beta", "Gamma", "delta", "ALPINE"}},
        ProxyCase{"textInAnyCase", [](SortFilterModel& p) { p.setFilterText("al"); }, {"Alpha", "ALPINE"}},
        ProxyCase{"upperCaseText", [](SortFilterModel& p) { p.setFilterText("ELT"); }, {"delta"}},
        ProxyCase{"starWildcard", [](SortFilterModel& p) { p.setFilterText("a*a"); }, {"Alpha", "Gamma"}},
        ProxyCase{"questionWildcard", [](SortFilterModel& p) { p.setFilterText("?eta"); }, {"beta"}},
        ProxyCase{"oneBoolRole", [](SortFilterModel& p) { p.addBoolFilterRole(FruitModel::Ripe); }, {"Alpha", "Gamma", "ALPINE"}},
        ProxyCase{"conjunctive",
                  [](SortFilterModel& p) {
                      p.addBoolFilterRole(FruitModel::Ripe);
                      p.addBoolFilterRole(FruitModel::Local);
                  },
                  {"Gamma"}},
        ProxyCase{"disjunctive",
                  [](SortFilterModel& p) {
                      p.setBooleanFilterMode(SortFilterModel::Disjunctive);
                      p.addBoolFilterRole(FruitModel::Ripe);
                      p.addBoolFilterRole(FruitModel::Local);
                  },
                  {"Alpha", "beta", "Gamma", "ALPINE"}},
        ProxyCase{"boolRolesOverruleText",
                  [](SortFilterModel& p) {
                      // "zzz" matches no name, yet both Local rows show: while any bool role is
                      // set, the text is not applied.
                      p.setFilterText("zzz");
                      p.addBoolFilterRole(FruitModel::Local);
                  },
                  {"beta", "Gamma"}},
        ProxyCase{"textBackAfterLastBoolRole",
                  [](SortFilterModel& p) {
                      // Removing the last bool role brings the text filter back.
                      p.setFilterText("al");
                      p.addBoolFilterRole(FruitModel::Local);
                      p.removeBoolFilterRole(FruitModel::Local);
                  },
                  {"Alpha", "ALPINE"}},
        ProxyCase{"unknownModeAcceptsAll",
                  [](SortFilterModel& p) {
                      // Mode 2 is neither Conjunctive nor Disjunctive, and every row passes.
                      p.setBooleanFilterMode(2);
                      p.addBoolFilterRole(FruitModel::Ripe);
                  },
                  {"Alpha", "beta", "Gamma", "delta", "ALPINE"}},
        ProxyCase{"roleAddedTwiceRemovedOnce",
                  [](SortFilterModel& p) {
                      // One removal undoes two additions, so no Ripe filter is left.
                      p.addBoolFilterRole(FruitModel::Ripe);
                      p.addBoolFilterRole(FruitModel::Ripe);
                      p.removeBoolFilterRole(FruitModel::Ripe);
                  },
                  {"Alpha", "beta", "Gamma", "delta", "ALPINE"}},
        ProxyCase{"removingAnAbsentRole", [](SortFilterModel& p) { p.removeBoolFilterRole(FruitModel::Ripe); },
                  {"Alpha", "beta", "Gamma", "delta", "ALPINE"}},
        ProxyCase{"sortedCaseSensitive",
                  [](SortFilterModel& p) {
                      // A case-sensitive order puts upper-case letters first, so "ALPINE" precedes
                      // "Alpha" ('L' before 'l') and both capitals precede "beta".
                      byName(p);
                      p.setSortOrder(SortFilterModel::Ascending);
                  },
                  {"ALPINE", "Alpha", "Gamma", "beta", "delta"}},
        ProxyCase{"sortedDescending",
                  [](SortFilterModel& p) {
                      byName(p);
                      p.setSortOrder(SortFilterModel::Descending);
                  },
                  {"delta", "beta", "Gamma", "Alpha", "ALPINE"}},
        ProxyCase{"sectionsFirstUpperBeforeLower",
                  [](SortFilterModel& p) {
                      // The section sorts first: "B" before "a" by the same case order, then names
                      // within each section, giving B: Alpha, Gamma and a: ALPINE, beta, delta.
                      byName(p);
                      p.setSectionRole(FruitModel::Section);
                      p.setSortOrder(SortFilterModel::Ascending);
                  },
                  {"Alpha", "Gamma", "ALPINE", "beta", "delta"}},
        ProxyCase{"descendingReversesSectionsAndRows",
                  [](SortFilterModel& p) {
                      byName(p);
                      p.setSectionRole(FruitModel::Section);
                      p.setSortOrder(SortFilterModel::Descending);
                  },
                  {"delta", "beta", "ALPINE", "Gamma", "Alpha"}},
        ProxyCase{"sortedAndFiltered",
                  [](SortFilterModel& p) {
                      byName(p);
                      p.setSortOrder(SortFilterModel::Descending);
                      p.addBoolFilterRole(FruitModel::Ripe);
                  },
                  {"Gamma", "Alpha", "ALPINE"}},
        ProxyCase{"limitThree", [](SortFilterModel& p) { p.setLimit(3); }, {"Alpha", "beta", "Gamma"}},
        ProxyCase{"limitAfterSorting",
                  [](SortFilterModel& p) {
                      // The limit keeps the first two rows of the sorted order, not of the source
                      // order.
                      byName(p);
                      p.setSortOrder(SortFilterModel::Ascending);
                      p.setLimit(2);
                  },
                  {"ALPINE", "Alpha"}},
        ProxyCase{"limitAboveRows", [](SortFilterModel& p) { p.setLimit(50); }, {"Alpha", "beta", "Gamma", "delta", "ALPINE"}},
        ProxyCase{"limitZero", [](SortFilterModel& p) { p.setLimit(0); }, {}},
        ProxyCase{"negativeLimitShowsNothing", [](SortFilterModel& p) { p.setLimit(-4); }, {}}),
    [](const ::testing::TestParamInfo<ProxyCase>& info) { return std::string(info.param.name); });

// Each setter emits only on a real change. The second call with the same source, setLimit with the
// current limit, Conjunctive and section role 0 emit nothing, so these are already the starting
// values.
TEST(SortFilterModelTest, PropertiesNotifyAsTheInterfaceExpects)
{
    FruitModel source(fruits());
    SortFilterModel proxy;
    QSignalSpy sourceChanged(&proxy, &SortFilterModel::sourceBaseModelHasChanged);
    QSignalSpy sortRole(&proxy, &SortFilterModel::sortRoleHasChanged);
    QSignalSpy filterRole(&proxy, &SortFilterModel::filterRoleHasChanged);
    QSignalSpy mode(&proxy, &SortFilterModel::filterModeHasChanged);
    QSignalSpy section(&proxy, &SortFilterModel::sectionRoleHasChanged);
    QSignalSpy limit(&proxy, &SortFilterModel::limitChanged);
    QSignalSpy text(&proxy, &SortFilterModel::filterTextHasChanged);

    proxy.setBaseSourceModel(&source);
    proxy.setBaseSourceModel(&source);
    EXPECT_EQ(sourceChanged.count(), 1);
    EXPECT_EQ(proxy.baseSourceModel(), &source);
    // The proxy sits directly on the source, so both getters return the same model.
    EXPECT_EQ(proxy.sourceModel(), &source);

    // Writing through the property system, as QML does, must reach the same setters and signals.
    proxy.setProperty("sortRole", int(FruitModel::Name));
    proxy.setProperty("filterRole", int(FruitModel::Section));
    EXPECT_EQ(sortRole.count(), 1);
    EXPECT_EQ(sortRole.at(0).at(0).toInt(), FruitModel::Name);
    EXPECT_EQ(filterRole.count(), 1);

    proxy.setBooleanFilterMode(SortFilterModel::Conjunctive);
    proxy.setBooleanFilterMode(SortFilterModel::Disjunctive);
    proxy.setSectionRole(0);
    proxy.setSectionRole(FruitModel::Section);
    proxy.setLimit(proxy.limit());
    proxy.setLimit(4);
    EXPECT_EQ(mode.count(), 1);
    EXPECT_EQ(section.count(), 1);
    EXPECT_EQ(limit.count(), 1);

    // Writing filterText applies the filter, but the property reads back empty and sends no
    // notification.
    proxy.setProperty("filterText", QStringLiteral("abc"));
    EXPECT_EQ(proxy.property("filterText").toString(), QString()) << "the text is applied, not kept";
    EXPECT_EQ(text.count(), 0);
    EXPECT_EQ(proxy.filterCaseSensitivity(), Qt::CaseInsensitive);

    proxy.setProperty("sortOrder", int(SortFilterModel::Descending));
    EXPECT_EQ(proxy.property("sortOrder").toInt(), int(SortFilterModel::Descending));
}

// Runs Qt's model checker over the proxy while the source changes; its findings are warnings
// starting with "FAIL!".
void exerciseUnderTester(const std::function<void(SortFilterModel&)>& setup)
{
    // LogCapture collects the warnings raised while it is alive.
    LogCapture log;
    FruitModel source(fruits());
    SortFilterModel proxy;
    // Warning mode makes the checker report through qWarning instead of aborting, so its findings
    // land in the log. The checkers exist before the source is attached, so they see that change
    // too.
    QAbstractItemModelTester sourceTester(&source, QAbstractItemModelTester::FailureReportingMode::Warning);
    QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::Warning);
    proxy.setBaseSourceModel(&source);
    proxy.setFilterRole(FruitModel::Name);
    setup(proxy);

    // The source inserts two rows, changes one and removes one, then the proxy filter changes, the
    // source is reset, and the proxy is detached and attached again.
    source.append({"epsilon", true, true, "B"});
    source.append({"Alfalfa", false, true, "a"});
    source.rename(1, QStringLiteral("zeta"));
    source.removeFirst();
    proxy.setFilterText(QStringLiteral("a"));
    proxy.addBoolFilterRole(FruitModel::Local);
    proxy.removeBoolFilterRole(FruitModel::Local);
    source.replaceAll(fruits());
    proxy.setBaseSourceModel(nullptr);
    proxy.setBaseSourceModel(&source);

    EXPECT_FALSE(log.containsText(QStringLiteral("FAIL!"))) << log.text().toStdString();
}

// Three setups: unsorted, sorted by name with sections in descending order, and a disjunctive bool
// filter.
TEST(SortFilterModelTest, StaysAConsistentModelWhileTheSourceChanges)
{
    exerciseUnderTester([](SortFilterModel&) {});
    exerciseUnderTester([](SortFilterModel& p) {
        p.setSortRole(FruitModel::Name);
        p.setSectionRole(FruitModel::Section);
        p.setSortOrder(SortFilterModel::Descending);
    });
    exerciseUnderTester([](SortFilterModel& p) {
        p.setBooleanFilterMode(SortFilterModel::Disjunctive);
        p.addBoolFilterRole(FruitModel::Ripe);
    });
}

TEST(SortFilterModelTest, ALimitedProxyPassesTheModelCheckerOverFixedRows)
{
    LogCapture log;
    FruitModel source(fruits());
    SortFilterModel proxy;
    proxy.setBaseSourceModel(&source);
    proxy.setLimit(2);
    // Here the checker is created after the limit is set, and the source does not change
    // afterwards.
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(proxy.rowCount(), 2);
    EXPECT_FALSE(log.containsText(QStringLiteral("FAIL!"))) << log.text().toStdString();
}

} // namespace

/*
 * Orders and filters a list model for its view on top of Qt's sort/filter proxy. filterAcceptsRow
 * lets the boolean roles decide when any are set, combined by the mode, and falls back to the
 * inherited wildcard match otherwise; rowCount cuts the result at the limit. lessThan compares the
 * section role first and the sort role second, sending pairs of numbers through numberLessThan so
 * that integers of any width and signedness compare by value. Adding or removing a bool role
 * re-filters at once.
 */
#include "shell/framework/sort_filter_model.h"

#include "shell/framework/base_list_model.h"

#include <QMetaType>

#include <algorithm>

namespace {

// Bool counts as an integer, so false sorts before true; an empty QVariant has none of these type
// ids and is no number.
bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant& value)
{
    return isInteger(value) || value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float;
}

// UChar and UShort are left out: they fit a long long, so the signed comparison handles them.
bool isUnsigned(const QVariant& value)
{
    const int type = value.typeId();
    return type == QMetaType::UInt || type == QMetaType::ULong || type == QMetaType::ULongLong;
}

// Numbers by value, whatever their width or signedness; anything else has no number order.
bool numberLessThan(const QVariant& left, const QVariant& right)
{
    if (isInteger(left) && isInteger(right)) {
        if (isUnsigned(left) && isUnsigned(right))
            return left.toULongLong() < right.toULongLong();
        // Unsigned left, signed right: a left above the long long maximum, such as 2^63, is larger
        // than any signed value, so the answer is false.
        if (isUnsigned(left))
            return left.toULongLong() <= static_cast<qulonglong>(std::numeric_limits<qlonglong>::max())
                && left.toLongLong() < right.toLongLong();
        // Signed left, unsigned right: a right above that maximum is always the larger; otherwise
        // both fit a long long.
        if (isUnsigned(right))
            return right.toULongLong() > static_cast<qulonglong>(std::numeric_limits<qlonglong>::max())
                || left.toLongLong() < right.toLongLong();
        return left.toLongLong() < right.toLongLong();
    }
    return left.toDouble() < right.toDouble();
}

} // namespace

SortFilterModel::SortFilterModel(QObject* parent)
    : QSortFilterProxyModel(parent)
{
    connect(this, &QSortFilterProxyModel::sortRoleChanged, this, &SortFilterModel::sortRoleHasChanged);
    connect(this, &QSortFilterProxyModel::filterRoleChanged, this, &SortFilterModel::filterRoleHasChanged);
}

void SortFilterModel::setSortOrder(int order) { sort(0, static_cast<Qt::SortOrder>(order)); }

void SortFilterModel::setBooleanFilterMode(int mode)
{
    if (m_booleanFilterMode == mode)
        return;
    m_booleanFilterMode = mode;
    emit filterModeHasChanged(mode);
}

// Typing "fla" sets the pattern "*fla*", which matches "Flame".
void SortFilterModel::setFilterText(const QString& text)
{
    setFilterCaseSensitivity(Qt::CaseInsensitive);
    setFilterWildcard(QLatin1Char('*') + text + QLatin1Char('*'));
}

void SortFilterModel::setSectionRole(int role)
{
    if (m_sectionRole == role)
        return;
    m_sectionRole = role;
    emit sectionRoleHasChanged(role);
}

void SortFilterModel::setLimit(int limit)
{
    if (m_limit == limit)
        return;
    m_limit = limit;
    emit limitChanged(limit);
}

void SortFilterModel::setBaseSourceModel(BaseListModel* model)
{
    if (m_sourceModel == model)
        return;
    m_sourceModel = model;
    setSourceModel(model);
    emit sourceBaseModelHasChanged(model);
}

// A role added twice is stored twice; removeBoolFilterRole erases every copy.
void SortFilterModel::addBoolFilterRole(int role)
{
    m_boolFilterRoles.push_back(role);
    invalidateFilter();
}

void SortFilterModel::removeBoolFilterRole(int role)
{
    std::erase(m_boolFilterRoles, role);
    invalidateFilter();
}

int SortFilterModel::rowCount(const QModelIndex& parent) const
{
    // With 50 rows and limit 20 this gives 20; a negative limit gives 0, the max keeping clamp's
    // bounds in order.
    return std::clamp(QSortFilterProxyModel::rowCount(parent), 0, std::max(m_limit, 0));
}

bool SortFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (m_boolFilterRoles.empty())
        return QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent);

    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const auto isTrue = [&index](int role) { return index.data(role).toBool(); };
    switch (m_booleanFilterMode) {
    case Conjunctive:
        return std::all_of(m_boolFilterRoles.cbegin(), m_boolFilterRoles.cend(), isTrue);
    case Disjunctive:
        return std::any_of(m_boolFilterRoles.cbegin(), m_boolFilterRoles.cend(), isTrue);
    // A mode other than the two enum values accepts every row.
    default:
        return true;
    }
}

bool SortFilterModel::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    // Role 0 means no sections; otherwise numeric sections order by value (2 before 10), others by
    // string, where "10" would come before "2".
    if (m_sectionRole != 0) {
        const QVariant leftSection = left.data(m_sectionRole);
        const QVariant rightSection = right.data(m_sectionRole);
        if (leftSection != rightSection) {
            if (isNumber(leftSection) && isNumber(rightSection))
                return numberLessThan(leftSection, rightSection);
            return leftSection.toString() < rightSection.toString();
        }
    }
    const QVariant leftValue = left.data(sortRole());
    const QVariant rightValue = right.data(sortRole());
    if (isNumber(leftValue) && isNumber(rightValue))
        return numberLessThan(leftValue, rightValue);
    return QSortFilterProxyModel::lessThan(left, right);
}

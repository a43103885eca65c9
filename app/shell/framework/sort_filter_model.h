#pragma once

#include <QSortFilterProxyModel>
#include <QString>

#include <limits>
#include <vector>

class BaseListModel;

// The proxy between a list model and its view: a wildcard text filter on the filter role,
// boolean filter roles (all or any of them true), a section role that groups rows before the
// sort role orders them, and a row limit.
//
// While boolean filter roles are set they alone decide which rows pass; the text filter
// waits. Sort and section values that are numbers order by value (999 before 1000), any
// other value as before. booleanFilterMode, sectionRole and limit take effect at the next filtering, sorting
// or row count; setting them does not re-filter by itself.
class SortFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
    Q_PROPERTY(int sortRole READ sortRole WRITE setSortRole NOTIFY sortRoleHasChanged)
    Q_PROPERTY(int sortOrder READ sortOrderValue WRITE setSortOrder NOTIFY sortOrderHasChanged)
    Q_PROPERTY(int filterRole READ filterRole WRITE setFilterRole NOTIFY filterRoleHasChanged)
    Q_PROPERTY(int booleanFilterMode READ booleanFilterMode WRITE setBooleanFilterMode NOTIFY filterModeHasChanged)
    Q_PROPERTY(QString filterText READ filterText WRITE setFilterText NOTIFY filterTextHasChanged)
    Q_PROPERTY(int sectionRole READ sectionRole WRITE setSectionRole NOTIFY sectionRoleHasChanged)
    Q_PROPERTY(int limit READ limit WRITE setLimit NOTIFY limitChanged)
    Q_PROPERTY(BaseListModel* sourceModel READ baseSourceModel WRITE setBaseSourceModel NOTIFY sourceBaseModelHasChanged)

public:
    enum SortOrder { Ascending = Qt::AscendingOrder, Descending = Qt::DescendingOrder };
    Q_ENUM(SortOrder)
    enum BooleanFilterMode { Conjunctive = 0, Disjunctive = 1 };
    Q_ENUM(BooleanFilterMode)

    explicit SortFilterModel(QObject* parent = nullptr);

    int sortOrderValue() const { return static_cast<int>(sortOrder()); }
    void setSortOrder(int order);
    int booleanFilterMode() const { return m_booleanFilterMode; }
    void setBooleanFilterMode(int mode);
    QString filterText() const { return m_filterText; }
    // Rows pass whose filter-role text contains text anywhere, in any case; "*" and "?" keep
    // their wildcard meaning.
    void setFilterText(const QString& text);
    int sectionRole() const { return m_sectionRole; }
    void setSectionRole(int role);
    int limit() const { return m_limit; }
    void setLimit(int limit);
    BaseListModel* baseSourceModel() const { return m_sourceModel; }
    void setBaseSourceModel(BaseListModel* model);

    Q_INVOKABLE void addBoolFilterRole(int role);
    Q_INVOKABLE void removeBoolFilterRole(int role);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;

signals:
    void sortRoleHasChanged(int role);
    void sortOrderHasChanged(int order);
    void filterRoleHasChanged(int role);
    void filterModeHasChanged(int mode);
    void filterTextHasChanged(QString text);
    void sectionRoleHasChanged(int role);
    void limitChanged(int limit);
    void sourceBaseModelHasChanged(BaseListModel* model);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    int m_sectionRole = 0;
    QString m_filterText;
    BaseListModel* m_sourceModel = nullptr;
    int m_booleanFilterMode = Conjunctive;
    std::vector<int> m_boolFilterRoles;
    int m_limit = std::numeric_limits<int>::max();
};

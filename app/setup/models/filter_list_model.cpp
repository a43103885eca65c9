/*
 * Shows one row per sensor filter for the setup screens: its name, robustness, raw flame minima
 * and background maxima for UV and IR, a flame-to-background ratio per channel and a quality
 * rating from AutoLearn::Algorithm. Construction creates ten placeholder rows titled "Filter 1" to
 * "Filter 10". setFilterData overwrites names and robustness of the rows present, while
 * setAutoLearnData rebuilds all rows from a measurement, which puts names back to the titles and
 * robustness back to the Entry default. Views may edit only robustness and the two ratios through
 * setData. The two has-data flags belong to the whole model, not to single rows.
 */
#include "setup/models/filter_list_model.h"

#include "setup/autolearn_algorithm.h"
#include "setup/autolearn_data.h"
#include "setup/filter_data.h"

#include "objects/device_type.h"

#include <algorithm>

namespace {

// The row count at construction and for a device with a UV or IR filter.
constexpr int kFilterRows = 10;

// The ratio a / b as floats; 0 when b is 0.
float filterRatio(uint32_t a, uint32_t b)
{
    return b == 0 ? 0.0f : static_cast<float>(a) / static_cast<float>(b);
}

} // namespace

FilterListModel::FilterListModel()
{
    beginInsertRows(QModelIndex(), 0, kFilterRows - 1);
    for (int i = 0; i < kFilterRows; ++i) {
        Entry entry;
        entry.filterId = i;
        entry.displayName = rowTitle(i);
        m_entries.push_back(entry);
    }
    endInsertRows();
}

FilterListModel::~FilterListModel() = default;

// Titles are 1-based: filterId 0 gives "Filter 1".
QString FilterListModel::rowTitle(int filterId) { return QStringLiteral("Filter %1").arg(filterId + 1); }

void FilterListModel::setFilterData(const FilterData& filters)
{
    // Only rows that exist are updated, so after setAutoLearnData has left a single row, only that
    // row takes a name and robustness; the model is empty only after an earlier rebuild left it
    // so.
    const int rows = std::min(kFilterRows, static_cast<int>(m_entries.size()));
    if (rows == 0)
        return;
    for (int i = 0; i < rows; ++i) {
        const auto name = filters.name(i);
        // The name is decoded as UTF-8 with its explicit length, so it needs no terminator.
        m_entries[static_cast<size_t>(i)].displayName = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
        m_entries[static_cast<size_t>(i)].robustness = filters.robustness(i);
    }
    emit dataChanged(index(0), index(rows - 1), {});
}

void FilterListModel::setAutoLearnData(const AutoLearn::Data& data, uint64_t deviceType)
{
    // The rebuild empties the model with a reset, then inserts default rows and fills them
    // afterwards; the filled values reach views through the dataChanged at the end.
    beginResetModel();
    m_entries.clear();
    endResetModel();

    const FlameMonitor::DeviceType type(deviceType);
    // A device with neither filter type gets one row, otherwise ten.
    const int n = (type.hasUVFilter() || type.hasIRFilter()) ? kFilterRows : 1;
    const auto sensorType = static_cast<uint32_t>(type.sensorType());

    beginInsertRows(QModelIndex(), 0, n - 1);
    m_entries.assign(static_cast<size_t>(n), Entry{});
    endInsertRows();

    // The sensor type's limits act as a floor for every value used in a ratio.
    const auto [limUV, limIR] = AutoLearn::Algorithm::intensityLimits(sensorType);
    const AutoLearn::DataSet& flame = data.dataSet(AutoLearn::Flame);
    const AutoLearn::DataSet& backlight = data.dataSet(AutoLearn::Backlight);
    const bool fv = flame.valid;
    const bool bv = backlight.valid;

    for (int i = 0; i < n; ++i) {
        Entry& e = m_entries[static_cast<size_t>(i)];
        const auto& f = flame.intensity[static_cast<size_t>(i)];
        const auto& b = backlight.intensity[static_cast<size_t>(i)];
        e.filterId = i;
        e.displayName = rowTitle(i);
        e.minFlameUV = static_cast<float>(f.uvMin);
        e.minFlameIR = static_cast<float>(f.irMin);
        e.maxBacklightUV = static_cast<float>(b.uvMax);
        e.maxBacklightIR = static_cast<float>(b.irMax);
        // Each value is raised to its channel's limit before the ratio, while the min/max fields
        // keep the raw values. For example, with limUV 100, flame uvMin 40 and background uvMax
        // 20, both floor to 100 and the UV ratio is 1. With both sets valid the ratio is flame
        // over background; with only flame valid it is the floored flame value; otherwise,
        // including when neither set is valid, it is the floored background value.
        const uint32_t a = std::max(limUV, f.uvMin);
        const uint32_t bb = std::max(limUV, b.uvMax);
        const uint32_t c = std::max(limIR, f.irMin);
        const uint32_t d = std::max(limIR, b.irMax);
        if (fv && bv) {
            e.flameBacklightRatioUV = filterRatio(a, bb);
            e.flameBacklightRatioIR = filterRatio(c, d);
        } else if (fv) {
            e.flameBacklightRatioUV = static_cast<float>(a);
            e.flameBacklightRatioIR = static_cast<float>(c);
        } else {
            e.flameBacklightRatioUV = static_cast<float>(bb);
            e.flameBacklightRatioIR = static_cast<float>(d);
        }
        // The row index is narrowed to the filter number the rating functions take, and the
        // quality is passed on as an int.
        const auto filter = static_cast<uint8_t>(i);
        e.qualityUV = static_cast<int>(AutoLearn::Algorithm::rateFilterUV(data, filter, sensorType).quality);
        e.qualityIR = static_cast<int>(AutoLearn::Algorithm::rateFilterIR(data, filter, sensorType).quality);
    }

    // hasDataChanged goes out before the rows' dataChanged.
    m_hasFlameData = fv;
    m_hasBacklightData = bv;
    emit hasDataChanged();
    emit dataChanged(index(0), index(n - 1), {});
}

int FilterListModel::rowCount(const QModelIndex& parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
}

QVariant FilterListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const Entry& e = m_entries[static_cast<size_t>(index.row())];
    switch (role) {
    case FilterIdRole:
        return e.filterId;
    case DisplayNameRole:
        return e.displayName;
    case RobustnessRole:
        return e.robustness;
    case RatioUVRole:
        return e.flameBacklightRatioUV;
    case RatioIRRole:
        return e.flameBacklightRatioIR;
    case MinFlameUVRole:
        return e.minFlameUV;
    case MinFlameIRRole:
        return e.minFlameIR;
    case MaxBacklightUVRole:
        return e.maxBacklightUV;
    case MaxBacklightIRRole:
        return e.maxBacklightIR;
    case QualityUVRole:
        return e.qualityUV;
    case QualityIRRole:
        return e.qualityIR;
    case HasFlameDataRole:
        return m_hasFlameData;
    case HasBacklightDataRole:
        return m_hasBacklightData;
    default:
        return {};
    }
}

bool FilterListModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // An invalid or out-of-range index is refused without a signal.
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return false;
    Entry& e = m_entries[static_cast<size_t>(index.row())];
    // Any other role is refused without a signal; a value that does not convert becomes 0, as
    // QVariant's toInt and toFloat return on failure.
    switch (role) {
    case RobustnessRole:
        e.robustness = value.toInt();
        break;
    case RatioUVRole:
        e.flameBacklightRatioUV = value.toFloat();
        break;
    case RatioIRRole:
        e.flameBacklightRatioIR = value.toFloat();
        break;
    default:
        return false;
    }
    // Only the edited role is announced, for just this row.
    emit dataChanged(index, index, {role});
    return true;
}

QHash<int, QByteArray> FilterListModel::roleNames() const
{
    static const QHash<int, QByteArray> names{
        {FilterIdRole, "filterId"},
        {DisplayNameRole, "displayName"},
        {RobustnessRole, "robustness"},
        {RatioUVRole, "flameBacklightRatioUV"},
        {RatioIRRole, "flameBacklightRatioIR"},
        {MinFlameUVRole, "minFlameUV"},
        {MinFlameIRRole, "minFlameIR"},
        {MaxBacklightUVRole, "maxBacklightUV"},
        {MaxBacklightIRRole, "maxBacklightIR"},
        {QualityUVRole, "qualityUV"},
        {QualityIRRole, "qualityIR"},
        {HasFlameDataRole, "hasFlameData"},
        {HasBacklightDataRole, "hasBacklightData"},
    };
    return names;
}

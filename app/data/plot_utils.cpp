/*
 * Builds the column names for plot buffers and recording files from a selection of variables.
 * csvColumnNames walks the rows of the interface's list model. columnNamesForMask walks a bit mask
 * in the fixed recording order and expands the intensities of all filters into one column per
 * filter the device type has. csvColumnNamesForMask puts those names into a buffer. Both buffer
 * functions clear the buffer before setting its columns, so any samples it held are lost. Both
 * report whether any variable bit contributed.
 */
#include "data/plot_utils.h"

#include "objects/device_type.h"
#include "objects/plot_variables.h"

#include <QAbstractItemModel>
#include <QStringList>

#include <array>

namespace PlotUtils {

namespace {

// Variables come out in this order rather than bit order: a mask of 16|1 gives "Time", then the
// name of 1, then the name of 16.
constexpr std::array<uint32_t, 7> kRecordingOrder{1, 2, 512, 16, 4, 8, 256};
constexpr int kFiltersPerChannel = 10;

std::string nameOf(uint32_t id)
{
    return Parameter::Plot::variableToString(static_cast<Parameter::Plot::Variables>(id));
}

} // namespace

bool csvColumnNames(PlotBuffer& buffer, const QAbstractItemModel* model)
{
    std::vector<std::string> names{"Time"};
    uint32_t mask = 0;
    // A null model fails the loop condition at once, so the buffer gets only "Time" and the result
    // is false.
    for (int row = 0; model != nullptr && row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        if (!model->data(index, kIsSelectedRole).toBool())
            continue;
        const auto id = static_cast<uint32_t>(model->data(index, kInternalIdRole).toInt());
        // The bits of every selected row are ORed together. A selected row whose id is 0 still
        // adds columns but cannot make the result true.
        mask |= id;
        const QStringList entries = model->data(index, kGroupEntriesRole).toStringList();
        // A group variable lists its own columns; only a row with no entries falls back to the
        // variable's own name.
        if (entries.isEmpty()) {
            names.push_back(nameOf(id));
        } else {
            for (const auto& entry : entries)
                names.push_back(entry.toStdString());
        }
    }
    buffer.clear();
    buffer.setColumns(names);
    return mask != 0;
}

std::vector<std::string> columnNamesForMask(uint32_t variableMask, uint64_t deviceType, uint32_t* usedMask)
{
    const FlameMonitor::DeviceType type(deviceType);
    std::vector<std::string> names{"Time"};
    uint32_t used = 0;
    for (const uint32_t id : kRecordingOrder) {
        if ((variableMask & id) == 0)
            continue;
        if (id == Parameter::Plot::AllIntensities) {
            std::vector<std::string> group;
            if (type.hasUVFilter())
                for (int k = 1; k <= kFiltersPerChannel; ++k)
                    group.push_back("Intensity UV Filter " + std::to_string(k));
            if (type.hasIRFilter())
                for (int k = 1; k <= kFiltersPerChannel; ++k)
                    group.push_back("Intensity IR Filter " + std::to_string(k));
            // A device with both filter kinds gets 20 columns, UV 1 to 10 then IR 1 to 10. A
            // device with neither skips the bit and leaves it out of `used`.
            if (group.empty())
                continue; // a device without filters has no such variable
            names.insert(names.end(), group.begin(), group.end());
        } else {
            names.push_back(nameOf(id));
        }
        used |= id;
    }
    // usedMask may be null. It receives only the bits that produced columns, which are a subset of
    // variableMask limited to the listed variables.
    if (usedMask != nullptr)
        *usedMask = used;
    return names;
}

bool csvColumnNamesForMask(PlotBuffer& buffer, uint32_t variableMask, uint64_t deviceType)
{
    uint32_t used = 0;
    const std::vector<std::string> names = columnNamesForMask(variableMask, deviceType, &used);
    buffer.clear();
    buffer.setColumns(names);
    // A mask holding only unlisted bits, or only the filter bit on a device without filters, gives
    // "Time" alone and false.
    return used != 0;
}

} // namespace PlotUtils

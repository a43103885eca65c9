#pragma once

// Column layout of plot buffers and recording files from the plot-variable selection. The
// order of the variables in recordings is fixed: 1, 2, 512, 16, 4, 8, 256 (intensity, block
// intensity, the intensities of all filters, threshold, flame state, active range, diagnosis).

#include "shell/live/plot_buffer.h"

#include <cstdint>
#include <string>
#include <vector>

class QAbstractItemModel;

namespace PlotUtils {

// Roles of the plot-variable list the interface selects from.
constexpr int kInternalIdRole = 257;   // int: the variable's bit
constexpr int kIsSelectedRole = 258;   // bool
constexpr int kGroupEntriesRole = 262; // string list: one column per entry for a group variable

// Empties the buffer and gives it the column "Time" and, for every selected row in row order,
// one column per group entry or else the variable's own name. True when the selected ids
// have any bit set. A null model gives only "Time" and false.
bool csvColumnNames(PlotBuffer& buffer, const QAbstractItemModel* model);

// The same for the recording layout of a variable mask: the variables 1, 2, 512, 16, 4, 8, 256
// whose bit is set, the filter intensities as one column per UV filter ("Intensity UV Filter 1"
// to 10) and then per IR filter that the device type has, none when it has no filter. The
// names do not depend on the interface language, so every recording reads back. True when
// any listed variable contributed.
bool csvColumnNamesForMask(PlotBuffer& buffer, uint32_t variableMask, uint64_t deviceType);

// The column names of csvColumnNamesForMask without a buffer, "Time" first.
std::vector<std::string> columnNamesForMask(uint32_t variableMask, uint64_t deviceType, uint32_t* usedMask = nullptr);

} // namespace PlotUtils

#pragma once

// Which plot variables the user chose: the display mask (what the live plot shows) is the OR
// of the selected rows' variable bits, the recording mask (what is read and written to the
// recording) the OR of the enabled rows' bits.

#include <cstdint>

class QAbstractItemModel;

struct PlotSelection {
    uint32_t displayMask = 0;
    uint32_t recordMask = 0;

    friend bool operator==(const PlotSelection&, const PlotSelection&) = default;
};

// Walks every row of a model with the roles "internalId", "isSelected" and "isEnabled"; a
// model that lacks one of them gives empty masks.
PlotSelection plotSelectionOf(const QAbstractItemModel& model);

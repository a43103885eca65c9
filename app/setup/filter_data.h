#pragma once

// The device's table of ten digital filters, each with a name and a robustness figure for the
// setup screens, and the reader that fills it from the device.

#include "link/result.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class SafetyMaster;

class FilterData {
public:
    static constexpr int SlotCount = 10;
    static constexpr int CoefficientCount = 16;

    // Coefficients 0, names "Filter #1" to "Filter #10".
    FilterData();

    // The slot's name; empty for a slot outside 0..9.
    std::string_view name(int slot) const;
    // (9 * sum of the slot's coefficients + 600) / 1500, truncated; 0 for a slot outside 0..9.
    int32_t robustness(int slot) const;
    uint16_t coefficient(int slot, int k) const;
    // Ignored unless slot is 0..9 and k 0..15.
    void setCoefficient(int slot, int k, uint16_t value);

private:
    struct Slot {
        std::array<uint16_t, CoefficientCount> coefficients{};
        std::string name;
    };

    static bool isSlot(int slot) { return slot >= 0 && slot < SlotCount; }

    std::array<Slot, SlotCount> m_slots;
};

// Reads the ten filters of the connected device into a new FilterData, filter by filter.
class FilterReader {
public:
    explicit FilterReader(std::shared_ptr<SafetyMaster> master);

    // Success once all ten filters were read. The first filter that cannot be read ends it
    // with a failure (status 1); the filters before it stay in the table.
    Result readAll();
    std::shared_ptr<FilterData> filterData() const { return m_data; }

private:
    std::shared_ptr<SafetyMaster> m_master;
    std::shared_ptr<FilterData> m_data;
};

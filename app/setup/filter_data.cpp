/*
 * Keeps ten filter slots of sixteen coefficients each behind range-checked accessors, and fills a
 * shared FilterData from the device one filter at a time.
 */
#include "setup/filter_data.h"

#include "setup/setup_utils.h"

#include "objects/safety_master.h"

FilterData::FilterData()
{
    for (int slot = 0; slot < SlotCount; ++slot)
        m_slots[static_cast<size_t>(slot)].name = "Filter #" + std::to_string(slot + 1);
}

std::string_view FilterData::name(int slot) const
{
    if (!isSlot(slot))
        return {};
    return m_slots[static_cast<size_t>(slot)].name;
}

int32_t FilterData::robustness(int slot) const
{
    if (!isSlot(slot))
        return 0;
    int32_t sum = 0;
    for (const uint16_t value : m_slots[static_cast<size_t>(slot)].coefficients)
        sum += value;
    // Example: coefficients summing to 1000 give (9000 + 600) / 1500 = 6, and a sum of 0 gives 0.
    // The sum of sixteen 16-bit values, times 9, still fits in int32.
    return (9 * sum + 600) / 1500;
}

uint16_t FilterData::coefficient(int slot, int k) const
{
    if (!isSlot(slot) || k < 0 || k >= CoefficientCount)
        return 0;
    return m_slots[static_cast<size_t>(slot)].coefficients[static_cast<size_t>(k)];
}

void FilterData::setCoefficient(int slot, int k, uint16_t value)
{
    if (!isSlot(slot) || k < 0 || k >= CoefficientCount)
        return;
    m_slots[static_cast<size_t>(slot)].coefficients[static_cast<size_t>(k)] = value;
}

FilterReader::FilterReader(std::shared_ptr<SafetyMaster> master)
    : m_master(std::move(master))
    , m_data(std::make_shared<FilterData>())
{
}

Result FilterReader::readAll()
{
    for (int filter = 0; filter < FilterData::SlotCount; ++filter) {
        SetupUtils::FilterCoefficients coefficients{};
        // The first unreadable filter ends the read. Because m_data is shared, holders of
        // filterData() still see the filters read before it.
        if (!SetupUtils::readFilterData(m_master.get(), filter, coefficients).ok())
            return Result::failure();
        for (int k = 0; k < FilterData::CoefficientCount; ++k)
            m_data->setCoefficient(filter, k, coefficients[static_cast<size_t>(k)]);
    }
    return Result::success();
}

/*
 * Keeps a parameter's bytes exactly id.size long: a constructor given another length falls back to
 * zeros, and setData refuses such a length.
 */
#include "safety_parameter.h"

#include <algorithm>

SafetyParameter::SafetyParameter(Id id)
    : m_id(id)
    , m_data(id.size, 0)
{
}

SafetyParameter::SafetyParameter(Id id, std::vector<uint8_t> bytes)
    : m_id(id)
    , m_data(bytes.size() == id.size ? std::move(bytes) : std::vector<uint8_t>(id.size, 0))
{
}

bool SafetyParameter::setData(const std::vector<uint8_t>& bytes)
{
    if (bytes.size() != m_data.size())
        return false;
    m_data = bytes;
    m_hasData = true;
    return true;
}

void SafetyParameter::reset()
{
    std::fill(m_data.begin(), m_data.end(), uint8_t{0});
    // The length stays as it is; only the contents and the flag change.
    m_hasData = false;
}

bool SafetyParameter::operator==(const SafetyParameter& other) const
{
    return m_id == other.m_id && m_data == other.m_data;
}

#pragma once

#include "objects/data_map.h"

// The object table of the gateway's legacy word objects: the input frame spread over the
// 16-bit writable words 2186..2205 and the output frame over the readable words 2207..2246.
// Every device type is supported; every other id is unknown.
class DataMapLegacyGateway final : public Vexa::DataMap {
public:
    static constexpr uint16_t FirstInputWord = 2186;
    static constexpr uint16_t LastInputWord = 2205;
    static constexpr uint16_t FirstOutputWord = 2207;
    static constexpr uint16_t LastOutputWord = 2246;
    static constexpr uint32_t GatewayRoles = 78;

    bool supports(uint64_t deviceTypeCode) const override;
    std::string name(uint16_t id) const override;
    uint16_t size(uint16_t id) const override;
    Vexa::NetworkObject::DisplayType type(uint16_t id) const override;
    Roles readRoles(uint16_t id) const override;
    Roles writeRoles(uint16_t id) const override;

private:
    static bool isInputWord(uint16_t id) { return id >= FirstInputWord && id <= LastInputWord; }
    static bool isOutputWord(uint16_t id) { return id >= FirstOutputWord && id <= LastOutputWord; }
};

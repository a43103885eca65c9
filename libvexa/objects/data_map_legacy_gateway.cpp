/*
 * Answers for the gateway's word objects from their id ranges alone, with no table behind them.
 */
#include "data_map_legacy_gateway.h"

bool DataMapLegacyGateway::supports(uint64_t) const
{
    return true;
}

std::string DataMapLegacyGateway::name(uint16_t) const
{
    return {};
}

uint16_t DataMapLegacyGateway::size(uint16_t id) const
{
    return isInputWord(id) || isOutputWord(id) ? 2 : 0;
}

Vexa::NetworkObject::DisplayType DataMapLegacyGateway::type(uint16_t id) const
{
    return isInputWord(id) || isOutputWord(id) ? Vexa::NetworkObject::DisplayType::Unsigned16
                                               : Vexa::NetworkObject::DisplayType::Invalid;
}

DataMapLegacyGateway::Roles DataMapLegacyGateway::readRoles(uint16_t id) const
{
    // Read access goes only to output words and write access only to input words; id 2206, between
    // the two ranges, gets neither, like any id outside them.
    return Roles(isOutputWord(id) ? GatewayRoles : 0);
}

DataMapLegacyGateway::Roles DataMapLegacyGateway::writeRoles(uint16_t id) const
{
    return Roles(isInputWord(id) ? GatewayRoles : 0);
}

/*
 * Reads identification, facts and role objects from the connected device and decodes them into
 * ConnectedDeviceInfo. Fact and role reads go through the service when one was given, otherwise
 * straight through the client, while identification always uses the client. read chains identify,
 * readFacts and readRoles, stopping at the first failed read. The static apply functions only
 * decode lists that were already read, so they can be used without a device.
 */
#include "session/connected_device_info.h"

#include "objects/tavo_client.h"
#include "objects/tavo_service.h"

#include <QDebug>

#include <vector>

DeviceFactsReader::DeviceFactsReader(std::shared_ptr<Vexa::TavoClient> client,
                                     std::shared_ptr<Vexa::TavoService> service, Clock clock)
    : m_client(std::move(client))
    , m_service(std::move(service))
    , m_clock(std::move(clock))
{
}

template <size_t N>
Vexa::NetworkObjectList DeviceFactsReader::objects(const std::array<uint16_t, N>& ids) const
{
    // Builds a list for the given ids against the client's data map; the fixed array is copied
    // into the vector the list is made from.
    return Vexa::NetworkObjectList(std::vector<uint16_t>(ids.begin(), ids.end()), m_client->dataMap());
}

bool DeviceFactsReader::readObjects(const Vexa::NetworkObjectList& list) const
{
    // An invalid list is never sent; the caller treats it like a failed read.
    if (!list.isValid())
        return false;
    const Result result = m_service ? m_service->read(list) : m_client->read(list);
    return result.ok();
}

Vexa::NetworkObjectList DeviceFactsReader::identify() const
{
    Vexa::NetworkObjectList identification = m_client->identifyDevice();
    // When the device names no identification objects, the fixed identification ids are read
    // instead, and a failure there is only logged.
    if (identification.empty()) {
        identification = objects(kIdentificationIds);
        if (!m_client->read(identification).ok())
            qDebug() << "DeviceFactsReader::identify(): the identification objects could not be read";
    }
    return identification;
}

bool DeviceFactsReader::readFacts(ConnectedDeviceInfo& info, const Vexa::NetworkObjectList& identification) const
{
    const Vexa::NetworkObjectList facts = objects(kFactIds);
    if (!readObjects(facts)) {
        qDebug() << "DeviceFactsReader::readFacts(): read failed";
        return false;
    }
    // The operating time is counted from the moment of the read.
    const int64_t nowSeconds = Time::toSeconds(m_clock());
    // Nothing is written into info until the facts read has succeeded, so a failed read leaves
    // info as it was.
    applyIdentification(info, identification);
    applyFacts(info, facts, nowSeconds);
    return true;
}

bool DeviceFactsReader::readRoles(ConnectedDeviceInfo& info) const
{
    const Vexa::NetworkObjectList roles = objects(kRoleIds);
    if (!readObjects(roles)) {
        qDebug() << "DeviceFactsReader::readRoles(): read failed";
        return false;
    }
    applyRoles(info, roles);
    qDebug() << "DeviceFactsReader::readRoles(): Active Roles" << info.activeRoles.toInt();
    return true;
}

bool DeviceFactsReader::read(ConnectedDeviceInfo& info) const
{
    // && short-circuits: roles are read only after the facts were read. If readRoles then fails,
    // info already holds the new facts and identification.
    return readFacts(info, identify()) && readRoles(info);
}

void DeviceFactsReader::applyIdentification(ConnectedDeviceInfo& info, const Vexa::NetworkObjectList& identification)
{
    // An absent object comes back as an invalid one without bytes, which decodes as 0 or "".
    info.deviceType = identification.get(20)->to<uint64_t>();
    info.protocolRevisionCommon = identification.get(129)->to<uint16_t>();
    info.protocolRevisionSpecific = identification.get(130)->to<uint16_t>();
    info.bleName = identification.get(148)->to<std::string>();
    info.siliconSerialNumber = identification.get(29)->toString();
    // The setup progress is decoded only when the list holds that object; otherwise
    // kSetupProgressNotReported (4) is stored.
    info.setupProgress = identification.has(kSetupProgressId) ? identification.get(kSetupProgressId)->to<uint16_t>()
                                                              : kSetupProgressNotReported;
}

void DeviceFactsReader::applyFacts(ConnectedDeviceInfo& info, const Vexa::NetworkObjectList& facts, int64_t nowSeconds)
{
    info.serialNumber = facts.get(24)->toString();
    info.primaryFirmwareRevision = facts.get(34)->to<uint32_t>();
    info.secondaryFirmwareRevision = facts.get(36)->to<uint32_t>();
    info.safetyKernelFirmwareVersion = facts.get(2059)->to<uint32_t>();
    info.safetyTag = facts.get(2048)->to<uint32_t>();
    // The base is the wall-clock second at which the device counter stood at zero. With nowSeconds
    // 1000000 and a counter of 3600, base is 996400. The cast to int64_t keeps the subtraction
    // signed.
    info.deviceClock.base = nowSeconds - static_cast<int64_t>(facts.get(2640)->to<uint32_t>());
    info.deviceClock.minimum = facts.get(2646)->to<uint32_t>();
}

void DeviceFactsReader::applyRoles(ConnectedDeviceInfo& info, const Vexa::NetworkObjectList& roles)
{
    // The active roles are wrapped in a Roles value; the anonymous role words of the four links
    // are kept raw.
    info.activeRoles = UserManagement::Roles(roles.get(6040)->to<uint32_t>());
    info.anonymousModbusRoles = roles.get(6042)->to<uint32_t>();
    info.anonymousUsbRoles = roles.get(6044)->to<uint32_t>();
    info.anonymousBleRoles = roles.get(6046)->to<uint32_t>();
    info.anonymousPairedBleRoles = roles.get(6048)->to<uint32_t>();
}

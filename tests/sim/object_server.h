#pragma once

// The device side of object access: the object store of one simulated flame monitor and what
// it answers to identify, read and write requests (containers of type 0). attachTo plugs it
// into a ContainerTransferDevice as the handler of that container type.
//
// Behaviour that the protocol tables leave open, as this simulated device shows it:
// - Roles: a request that arrives through the secure session is served with the session
//   roles once the session's login has set them (setSessionRoles); before that, and after
//   they are cleared, with the anonymous roles of the interface the device is reached over
//   (setInterface, setAnonymousRoles). A plain container of type 0, outside the session,
//   never carries the session's rights: it is always served with the anonymous roles. An
//   object may be read (written) when its read (write) mask shares a bit with those roles.
// - A frame that is too short, whose byte count is not L + 7, or whose body does not hold
//   exactly what its count announces (a count of 0 included) gets IllegalRequest (5); a
//   wrong CRC CRCError (6); a major version other than 01 VersionError (2); a command other
//   than 1, 3 and 5 UnknownCommand (1). These checks come in the order listed, CRC first
//   after the frame's own size.
// - Reads and writes are all or nothing: every object is checked, in request order, before
//   anything is read or changed; the first object that fails decides the exception: an id
//   the device does not have UnknownID (3), a mask of 0 NotReadable (8) or NotWritable (9),
//   roles that the mask does not allow AccessDenied (11), a write whose size differs from
//   the object's, or a value other than 1 for a function, IllegalValue (4). A read whose
//   reply body would not fit the 16-bit length gets IllegalRequest (5).
// - Read replies list the objects in request order; write replies confirm the ids in request
//   order.
// - Functions: writing 1 starts the function; its action (setFunctionAction) may refuse
//   with an exception code, FunctionBusy (7) for one that is still running. A function
//   object reads 0, its idle state; the value 1 is not stored.
// - Identify answers the profile's identification objects with no role check, so that a
//   scanner can identify a device before any login; plain reads follow the same role rules
//   as every other read.
// - While the device is busy (setBusy) every request gets DeviceBusy (10).
// - One mutex guards the store; tests may look at and change it from any thread.
// - Objects with behaviour of their own (the safety gateway, the management function of the
//   user database, log iterators, ...) get hooks. They run on the serving thread while the
//   store is locked (the lock is recursive, so a hook may call value and setValue):
//   - a write check, for each written object in request order after every access check has
//     passed, may refuse the whole write with an exception code before anything is stored;
//   - a write hook runs right after its object is stored, in request order, so a trigger
//     written last sees the operands written before it in the same request;
//   - a read hook runs, in request order, after every access check of the read has passed
//     and before any value is taken, so it may refresh values; a non-zero code refuses the
//     read. servingRoles gives it the roles the read is served with.
// - The role objects are such objects (role_objects.h); every server has them.

#include "sim/container_transfer_device.h"
#include "sim/device_profile.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace Sim {

// Misbehaviour on demand, applied to every reply while set.
struct ObjectServerFaults {
    struct Relabel {
        size_t entry; // this entry of a read reply, or id of a write reply
        uint16_t id;  // carries this id instead of its own
    };
    // Loss on the line: the next `count` write requests that carry object `id` never reach
    // the object store. Their container is lost (ContainerReply::lostOnTheLine), so the
    // tool's send fails, and nothing is stored.
    struct LostWrites {
        uint16_t id;
        uint32_t count = 1;
    };

    std::optional<uint8_t> exception{};    // every request is answered with this exception code
    std::optional<LostWrites> loseWrites{}; // counts down; handleContainer only
    bool badCrc = false;                   // replies carry a wrong CRC
    bool reverseEntries = false;           // read entries and write ids in reverse order
    std::optional<Relabel> relabel{};
    std::optional<uint16_t> replyVersion{}; // replies carry this version
    std::optional<uint8_t> replyCommand{};  // replies carry this command code
    std::optional<size_t> truncateBy{};     // replies lose this many bytes at the end
    // This entry of a read reply takes the first data byte of the entry after it: both entry
    // sizes are wrong, while the body length, the count, the ids and the CRC stay right.
    std::optional<size_t> shiftEntryByte{};
    // Two bytes follow the CRC, and the CRC's place holds the CRC of every byte but the
    // frame's last two (the last byte before it is varied until such a value exists): only a
    // client that checks that the CRC ends the frame notices.
    bool trailerBehindMatchingCrc = false;
};

class ObjectServer : public std::enable_shared_from_this<ObjectServer> {
public:
    using FunctionAction = std::function<uint8_t()>; // 0, or the exception code to answer
    using WriteCheck = std::function<uint8_t(uint16_t id, const std::vector<uint8_t>& bytes)>; // 0 or an exception code
    using WriteHook = std::function<void(uint16_t id, const std::vector<uint8_t>& bytes)>;
    using ReadHook = std::function<uint8_t(uint16_t id)>; // 0 or an exception code

    explicit ObjectServer(DeviceProfile profile = DeviceProfile::flameMonitor());

    // Where a request came from: a plain container of type 0, or the secure session.
    enum class Channel { Plain, Session };

    // Serves plain containers of type 0 of the device.
    void attachTo(ContainerTransferDevice& device);

    // One object-access frame in, the reply frame out.
    std::vector<uint8_t> handleFrame(const std::vector<uint8_t>& request, Channel channel = Channel::Session);
    // One object-access container in, as the handler of container type 0 (plain, or inside
    // the secure session) sees it: the reply frame, or a container-transfer error for a
    // container lost on the line (ObjectServerFaults::loseWrites).
    ContainerReply handleContainer(const std::vector<uint8_t>& request, Channel channel);

    const DeviceProfile& profile() const { return m_profile; }

    void setInterface(Interface interface);
    void setAnonymousRoles(Interface interface, uint32_t roles);
    uint32_t anonymousRoles(Interface interface) const;
    // The roles of the request being served; for hooks, which run while it is served.
    uint32_t servingRoles() const;
    // The roles of the logged-in session; empty for a session without login.
    void setSessionRoles(std::optional<uint32_t> roles);
    void setBusy(bool busy);
    void setFaults(ObjectServerFaults faults);
    void clearFaults() { setFaults({}); }
    void setFunctionAction(uint16_t id, FunctionAction action);
    void setWriteCheck(uint16_t id, WriteCheck check);
    void setWriteHook(uint16_t id, WriteHook hook);
    void setReadHook(uint16_t id, ReadHook hook);

    // Adds an object (or replaces its definition) with zero bytes.
    void define(ObjectDefinition object);
    std::optional<std::vector<uint8_t>> value(uint16_t id) const;
    // False when the device has no such object or the size differs.
    bool setValue(uint16_t id, std::vector<uint8_t> bytes);

    // How often each function was started; frames handled; containers lost; the last
    // request frame.
    uint64_t executions(uint16_t id) const;
    uint64_t framesHandled() const;
    uint64_t containersLost() const;
    std::vector<uint8_t> lastRequest() const;

private:
    struct StoredObject {
        ObjectDefinition definition;
        std::vector<uint8_t> bytes;
    };

    std::vector<uint8_t> serve(const std::vector<uint8_t>& request, Channel channel);
    std::vector<uint8_t> serveIdentify();
    std::vector<uint8_t> serveRead(const std::vector<uint8_t>& body, uint32_t roles);
    std::vector<uint8_t> serveWrite(const std::vector<uint8_t>& body, uint32_t roles);
    std::vector<uint8_t> reply(uint8_t command, std::vector<uint8_t> body) const;
    // Whether the fault loses this request; counts the loss down.
    bool loseLocked(const std::vector<uint8_t>& request);
    uint32_t effectiveRoles(Channel channel) const;

    const DeviceProfile m_profile;
    mutable std::recursive_mutex m_mutex;
    std::map<uint16_t, StoredObject> m_store;
    std::map<uint16_t, FunctionAction> m_actions;
    std::map<uint16_t, WriteCheck> m_writeChecks;
    std::map<uint16_t, WriteHook> m_writeHooks;
    std::map<uint16_t, ReadHook> m_readHooks;
    std::map<uint16_t, uint64_t> m_executions;
    std::map<Interface, uint32_t> m_anonymousRoles;
    Interface m_interface = Interface::Usb;
    std::optional<uint32_t> m_sessionRoles;
    uint32_t m_servingRoles = 0;
    bool m_busy = false;
    ObjectServerFaults m_faults;
    uint64_t m_framesHandled = 0;
    uint64_t m_containersLost = 0;
    std::vector<uint8_t> m_lastRequest;
};

} // namespace Sim

#pragma once

#include "services/audit_log.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

class DataStream;

namespace AuditLog {

// The fixed words of an entry's text; EntryFormater's message source turns each into text.
enum class Message : int32_t {
    Who = 0,
    What = 1,
    Where = 2,
    Name = 3,
    Change = 4,
    Slot = 5,
    Controller = 6,
    Interface = 7,
    Parameter = 8,
    UserAccount = 9,
    SystemAccount = 10,
    Local = 11,
    None = 12,
    CommunicationController = 13,
    SafetyController1 = 14,
    SafetyController2 = 15,
    Modbus = 16,
    Usb = 17,
    Bluetooth = 18,
};

// Turns one audit-log entry, its event and data bytes, into one line of display text in a
// small subset of HTML: labels bold and underlined, "<br>" where the text goes on in a new
// line. Names and texts that come from the device are escaped (<, > and &), so that they
// show as they are and never become markup.
//
// The words come from three replaceable sources: the fixed labels (default: English), the
// user-role mask (default: the mask as a number) and the token mask (default: the 1-based
// numbers of the set bits, "1,3"). A program installs its own, for instance translated
// labels and role names. An empty source yields empty texts where it is used.
//
// format never fails: an event it does not know, or a source that throws, gives
// "AuditLog Event #<number>". Several threads may format at once, each with any formatter,
// as long as nobody replaces a source of a formatter in use meanwhile.
class EntryFormater {
public:
    using RoleFormater = std::function<std::string(int)>;
    using TokenFormater = std::function<std::string(int)>;
    using MessageFormater = std::function<std::string(Message)>;

    EntryFormater();

    void setUserRoleFormater(RoleFormater formater);
    void setTokenFormater(TokenFormater formater);
    void setMessageFormater(MessageFormater formater);

    std::string format(Event event, std::span<const uint8_t> entryData) const;
    // A duration as hours, minutes and seconds: 3725 gives "1:02:05".
    std::string format(uint32_t seconds) const;

private:
    // The text parts that the event table composes; defined with the table.
    friend struct EntryParts;

    std::string message(Message value) const;
    std::string readWho(DataStream& data) const;
    std::string readController(DataStream& data) const;
    std::string readInterface(DataStream& data) const;
    std::string readRoleChange(DataStream& data) const;
    std::string readTokenChange(DataStream& data) const;

    RoleFormater m_userRoleFormater;
    TokenFormater m_tokenFormater;
    MessageFormater m_messageFormater;
};

} // namespace AuditLog

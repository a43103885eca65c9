/*
 * Turns an audit-log entry into display text by looking its event up in a table of Parts and
 * running that Part over a DataStream on the entry bytes. A Part is a function of formatter, event
 * and stream; compose runs several in order over one stream, so the order in a composed list is
 * the order in which the bytes are read. The table is built once, from shapes shared by groups of
 * events, while labels and masks go through the formatter's replaceable sources at format time, so
 * one table serves every formatter.
 */
#include "services/audit_log_entry_formater.h"

#include "link/data_stream.h"

#include <cstdio>
#include <map>
#include <string_view>
#include <vector>

namespace AuditLog {

namespace {

// One piece of an entry's text; the pieces of one entry share the cursor and read the data
// from its start, each where the one before stopped.
using Part = std::function<std::string(const EntryFormater&, Event, DataStream&)>;

// Reads no bytes, so a constant piece never moves the shared cursor.
Part constant(std::string text)
{
    return [text = std::move(text)](const EntryFormater&, Event, DataStream&) { return text; };
}

Part compose(std::vector<Part> parts)
{
    // Each call starts from empty text; the list order decides both the text order and which bytes
    // each piece reads.
    return [parts = std::move(parts)](const EntryFormater& formater, Event event, DataStream& data) {
        std::string text;
        for (const auto& part : parts)
            text += part(formater, event, data);
        return text;
    };
}

// Events mapped to this piece show as empty text whatever their data holds.
std::string noText(const EntryFormater&, Event, DataStream&) { return {}; }

// Device texts go into rich text: their markup characters must show as characters.
std::string escaped(std::string_view raw)
{
    std::string text;
    text.reserve(raw.size());
    // Only &, < and > are replaced: "a<b" becomes "a&lt;b", and quotes stay as they are.
    for (const char c : raw) {
        switch (c) {
        case '&':
            text += "&amp;";
            break;
        case '<':
            text += "&lt;";
            break;
        case '>':
            text += "&gt;";
            break;
        default:
            text += c;
        }
    }
    return text;
}

std::string readNumber16(const EntryFormater&, Event, DataStream& data)
{
    uint16_t value = 0;
    data >> value;
    // A failed read shows "65535" rather than 0; one leftover byte, for example, is not enough for
    // the 16-bit value.
    return data.isReadOk() ? std::to_string(value) : std::string("65535");
}

// The remaining bytes up to the first zero byte.
std::string readName(const EntryFormater&, Event, DataStream& data)
{
    // readAll consumes the rest of the stream, so a piece after readName reads nothing; in shape i
    // only constants follow it.
    const auto bytes = data.readAll();
    std::string name;
    // Stops at the first zero byte: bytes "ab", 0, "cd" give "ab".
    for (const uint8_t byte : bytes) {
        if (byte == 0)
            break;
        name += static_cast<char>(byte);
    }
    return escaped(name);
}

// Every remaining byte, zero bytes included.
std::string readText(const EntryFormater&, Event, DataStream& data)
{
    const auto bytes = data.readAll();
    // Unlike readName, zero bytes stay in the string as characters.
    return escaped(std::string(bytes.begin(), bytes.end()));
}

// The role mask as a signed decimal; a mask with bit 31 set prints as negative.
std::string defaultRoleText(int roles) { return std::to_string(roles); }

std::string defaultTokenText(int tokens)
{
    // The cast back to unsigned lets bit 31 be tested; mask 5 (bits 0 and 2) gives "1,3", and mask
    // 0 gives an empty string.
    const auto mask = static_cast<uint32_t>(tokens);
    std::string text;
    for (uint32_t bit = 0; bit < 32; ++bit) {
        if ((mask & (1u << bit)) == 0)
            continue;
        if (!text.empty())
            text += ',';
        text += std::to_string(bit + 1);
    }
    return text;
}

std::string defaultMessageText(Message message)
{
    // Every Message value has a case; the final return only serves values outside the enum.
    switch (message) {
    case Message::Who:
        return "<b><u>Who:</u></b>";
    case Message::What:
        return "<b><u>What:</u></b>";
    case Message::Where:
        return "<b><u>Where:</u></b>";
    case Message::Name:
        return "<b><u>Name:</u></b>";
    case Message::Change:
        return "<b><u>Change:</u></b>";
    case Message::Slot:
        return "Slot #";
    case Message::Controller:
        return "Controller:";
    case Message::Interface:
        return "Interface:";
    case Message::Parameter:
        return "Parameter #";
    case Message::UserAccount:
        return "UserAccount #";
    case Message::SystemAccount:
        return "SystemAccount #";
    case Message::Local:
        return "Local";
    case Message::None:
        return "None";
    case Message::CommunicationController:
        return "Communication controller";
    case Message::SafetyController1:
        return "Safety controller 1";
    case Message::SafetyController2:
        return "Safety controller 2";
    case Message::Modbus:
        return "Modbus";
    case Message::Usb:
        return "USB";
    case Message::Bluetooth:
        return "Bluetooth";
    }
    return {};
}

// Gives the event's number, so "AuditLog Event #99" for a value with no table entry.
std::string fallbackText(Event event) { return "AuditLog Event #" + std::to_string(static_cast<int32_t>(event)); }

} // namespace

// The parts that need a formatter's text sources, and the event table built from all parts.
struct EntryParts {
    // The label is fetched from the formatter at call time, so a message source installed later
    // still applies to the shared table.
    static Part message(Message value)
    {
        return [value](const EntryFormater& formater, Event, DataStream&) { return formater.message(value); };
    }
    // Wraps a private const reader of EntryFormater, reachable through the friend declaration, as
    // a Part.
    static Part member(std::string (EntryFormater::*reader)(DataStream&) const)
    {
        return [reader](const EntryFormater& formater, Event, DataStream& data) { return (formater.*reader)(data); };
    }

    static const std::map<Event, Part>& table()
    {
        // A function-local static: built on the first format call, once even when several threads
        // race to it.
        static const std::map<Event, Part> built = build();
        return built;
    }

private:
    static std::map<Event, Part> build()
    {
        // who is the account text alone; f puts the "Who:" label and a space before it.
        const Part who = member(&EntryFormater::readWho);
        const Part space = constant(" ");

        // Later shapes reuse earlier ones: g and h start with f, and i, j and k start with h, so
        // each reads the who bytes first and then its own fields.
        const Part a = compose({message(Message::Controller), space, member(&EntryFormater::readController)});
        const Part b = noText;
        const Part c = compose({message(Message::Who), space, message(Message::UserAccount), readNumber16});
        const Part d = compose({message(Message::Who), space, readText});
        const Part e = compose({message(Message::Interface), space, member(&EntryFormater::readInterface)});
        const Part f = compose({message(Message::Who), space, who});
        const Part g = compose({f, space, message(Message::What), space, message(Message::Parameter), readNumber16});
        const Part h = compose({f, space, message(Message::Where), space, message(Message::Slot), readNumber16});
        // With the default sources, i gives the labelled who and slot, then "<br>", then the Name
        // label and the quoted name from the remaining bytes.
        const Part i = compose({h, constant("<br>"), message(Message::Name), constant(" '"), readName, constant("'")});
        const Part j = compose({h, constant("<br>"), message(Message::Change), space,
                                member(&EntryFormater::readRoleChange)});
        const Part k = compose({h, constant("<br>"), message(Message::Change), space,
                                member(&EntryFormater::readTokenChange)});
        const Part l = compose({who, message(Message::Slot), readNumber16});
        const Part m = who;

        std::map<Event, Part> table;
        // emplace keeps an existing entry, so an event listed twice would keep its first shape.
        auto add = [&table](std::initializer_list<Event> events, const Part& shape) {
            for (const Event event : events)
                table.emplace(event, shape);
        };
        using E = Event;
        // NoEvent gets a fixed English text that does not go through the message source.
        add({E::NoEvent}, constant("Invalid Event"));
        add({E::ImageRedundancy, E::UpdateComplete, E::UpdateRollback, E::UpdateRedundancy,
             E::UpdateCheckInactiveImage, E::UpdateRestoreActive, E::UpdateOnly, E::UpdateRemoved,
             E::DefaultBootFlags, E::DefaultInitFlags},
            a);
        add({E::Restart, E::LoginRecovery, E::LoginPairedBle, E::InvalidRequest, E::DataLoss,
             E::AuditLogDeletedUnreadEvent, E::AuditLogDataLost},
            b);
        add({E::LoginUser}, c);
        add({E::LoginService, E::LoginManufacturer}, d);
        add({E::InvalidAuth, E::InvalidAuthLock}, e);
        add({E::InsufficientPrivileges, E::ParamChangeSafety, E::ParamChangeFfdt}, f);
        add({E::ParamChange, E::ParamChangeSecurity}, g);
        add({E::TokenRemove, E::TokenReplace, E::SystemAccountEnable, E::SystemAccountDisable,
             E::SystemAccountUnlock, E::SystemAccount2faSet, E::SystemAccount2faUnset, E::UserDelete, E::UserEnable,
             E::UserDisable, E::UserUnlock, E::User2faSet, E::User2faUnset, E::UserPasswordChange,
             E::UserPasswordActivate, E::UserPasswordDeactivate},
            h);
        add({E::TokenAdd, E::TokenRename, E::UserCreate, E::UserRename}, i);
        add({E::SystemAccountChangeRoles, E::UserChangeRoles}, j);
        add({E::SystemAccountChangeTokens, E::UserChangeTokens}, k);
        add({E::BackupUserAccount, E::BackupSystemAccount, E::BackupToken, E::RestoreUserAccount,
             E::RestoreSystemAccount, E::RestoreToken},
            l);
        add({E::BackupSecuritySettings, E::RestoreSecuritySettings}, m);
        return table;
    }
};

// Starts with the default sources, so a new formatter is usable without any setter call.
EntryFormater::EntryFormater()
    : m_userRoleFormater(defaultRoleText)
    , m_tokenFormater(defaultTokenText)
    , m_messageFormater(defaultMessageText)
{
}

// Passing an empty function is allowed: that source then yields empty text wherever it is used.
void EntryFormater::setUserRoleFormater(RoleFormater formater) { m_userRoleFormater = std::move(formater); }
void EntryFormater::setTokenFormater(TokenFormater formater) { m_tokenFormater = std::move(formater); }
void EntryFormater::setMessageFormater(MessageFormater formater) { m_messageFormater = std::move(formater); }

std::string EntryFormater::format(Event event, std::span<const uint8_t> entryData) const
{
    try {
        // Fetching the table is inside the try, so even a failure while building it falls back to
        // the numeric text.
        const auto& table = EntryParts::table();
        const auto shape = table.find(event);
        // An unknown event gets the fallback without reading any data.
        if (shape == table.end())
            return fallbackText(event);
        // A new stream per call, so every entry's pieces start at byte 0.
        DataStream data(entryData);
        return shape->second(*this, event, data);
    } catch (...) {
        // A text source that throws must not take the caller's list down with it.
        return fallbackText(event);
    }
}

std::string EntryFormater::format(uint32_t seconds) const
{
    char text[32];
    // Hours are not wrapped: 90061 seconds gives "25:01:01"; the largest uint32_t value still fits
    // the 32-byte buffer.
    std::snprintf(text, sizeof text, "%u:%02u:%02u", seconds / 3600, (seconds % 3600) / 60, seconds % 60);
    return text;
}

std::string EntryFormater::message(Message value) const
{
    // An empty message source gives empty labels instead of throwing.
    return m_messageFormater ? m_messageFormater(value) : std::string();
}

// Account kind (0 user, 1 system, 2 local operation at the device) and index.
std::string EntryFormater::readWho(DataStream& data) const
{
    uint8_t kind = 0;
    uint16_t index = 0;
    data >> kind;
    // A stream that ends before either field gives empty text for the whole account.
    if (!data.isReadOk())
        return {};
    data >> index;
    if (!data.isReadOk())
        return {};
    // A kind other than 0, 1 or 2 gives empty text, though its bytes have been consumed.
    switch (kind) {
    case 0:
        return message(Message::UserAccount) + std::to_string(index);
    case 1:
        return message(Message::SystemAccount) + std::to_string(index);
    case 2:
        return message(Message::Local);
    default:
        return {};
    }
}

std::string EntryFormater::readController(DataStream& data) const
{
    uint8_t controller = 0;
    data >> controller;
    if (!data.isReadOk())
        return {};
    // Controller numbers other than 0 to 2 give empty text.
    switch (controller) {
    case 0:
        return message(Message::CommunicationController);
    case 1:
        return message(Message::SafetyController1);
    case 2:
        return message(Message::SafetyController2);
    default:
        return {};
    }
}

std::string EntryFormater::readInterface(DataStream& data) const
{
    uint8_t interface = 0;
    data >> interface;
    if (!data.isReadOk())
        return {};
    // Interface numbers other than 0 to 2 give empty text.
    switch (interface) {
    case 0:
        return message(Message::Modbus);
    case 1:
        return message(Message::Usb);
    case 2:
        return message(Message::Bluetooth);
    default:
        return {};
    }
}

namespace {

// Old and new mask of a change; each all ones when the data ends early.
std::pair<uint32_t, uint32_t> readMaskChange(DataStream& data)
{
    uint32_t before = 0;
    uint32_t after = 0;
    // The second read is tried even after the first fails; with only 4 bytes left, before holds
    // them and after becomes UINT32_MAX.
    data >> before;
    if (!data.isReadOk())
        before = UINT32_MAX;
    data >> after;
    if (!data.isReadOk())
        after = UINT32_MAX;
    return {before, after};
}

} // namespace

std::string EntryFormater::readRoleChange(DataStream& data) const
{
    const auto [before, after] = readMaskChange(data);
    // The masks are read before the source is checked, so their bytes are consumed either way.
    if (!m_userRoleFormater)
        return {};
    // UINT32_MAX becomes -1 as an int, so the default source shows a missing mask as "-1".
    return m_userRoleFormater(static_cast<int>(before)) + " -> " + m_userRoleFormater(static_cast<int>(after));
}

std::string EntryFormater::readTokenChange(DataStream& data) const
{
    const auto [before, after] = readMaskChange(data);
    if (!m_tokenFormater)
        return {};
    auto text = [this](uint32_t tokens) {
        // A zero mask shows the None label instead of calling the token source; a missing mask,
        // all ones, lists 1 to 32 with the default source.
        return tokens != 0 ? m_tokenFormater(static_cast<int>(tokens)) : message(Message::None);
    };
    return text(before) + " -> " + text(after);
}

} // namespace AuditLog

#pragma once

// Pieces of the audit log's formatted rows and entry data, shared by the formatter's and the
// reader's tests.

#include <cstdint>
#include <string>
#include <vector>

namespace AuditLogText {

// The bold, underlined label in front of the account that caused an entry.
inline const std::string Who = "<b><u>Who:</u></b> ";

// Entry data: the fixed head followed by the text's bytes.
inline std::vector<uint8_t> withText(std::vector<uint8_t> head, const std::string& text)
{
    head.insert(head.end(), text.begin(), text.end());
    return head;
}

} // namespace AuditLogText

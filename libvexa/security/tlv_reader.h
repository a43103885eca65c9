#pragma once

// Reads a run of tag-length-value items with one-byte tags and one-byte lengths, as the
// YubiKey's OATH application answers and as short DER structures are laid out. Reads are
// bounds-checked by the byte cursor: an item whose value runs past the end is not returned.

#include "link/byte_cursor.h"
#include "security/crypto_bytes.h"

#include <optional>

namespace Vexa {

class TlvReader {
public:
    struct Item {
        uint8_t tag = 0;
        ByteSpan value; // points into the bytes given to the reader
    };

    explicit TlvReader(ByteSpan bytes);

    // The tag of the next item, without moving; empty at the end.
    std::optional<uint8_t> peekTag() const;
    // The next item; empty at the end or when the item is cut short (the reader stops).
    std::optional<Item> next();

private:
    ByteSpan mBytes;
    datastream_cursor_t mCursor;
};

} // namespace Vexa

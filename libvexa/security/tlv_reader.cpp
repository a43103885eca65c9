/*
 * Walks the tag-length-value items in a byte span without copying anything. Each item's value is a
 * subspan of the input, and the cursor moves past an item only once the whole item is known to
 * fit.
 */
#include "security/tlv_reader.h"

namespace Vexa {

TlvReader::TlvReader(ByteSpan bytes)
    : mBytes(bytes)
{
    // Read-only: a null write pointer; the cursor never writes through begin.
    auto* begin = const_cast<uint8_t*>(bytes.data());
    mCursor = datastream_cursor_t{begin, bytes.size(), nullptr, begin};
}

std::optional<uint8_t> TlvReader::peekTag() const
{
    if (!datastream_CanRead(&mCursor, 1))
        return std::nullopt;
    return *mCursor.read;
}

std::optional<TlvReader::Item> TlvReader::next()
{
    uint8_t tag = 0;
    uint8_t length = 0;
    // Working on a copy means a short item leaves mCursor where it was, so every later call fails
    // at the same point.
    datastream_cursor_t probe = mCursor;
    if (!datastream_ReadU8(&probe, &tag) || !datastream_ReadU8(&probe, &length))
        return std::nullopt;
    // A zero length skips this check and gives an empty value at the current offset.
    if (length > 0 && !datastream_CanRead(&probe, length))
        return std::nullopt;
    const std::size_t offset = datastream_ReadOffsetGet(&probe);
    datastream_Advance(&probe, length);
    mCursor = probe;
    return Item{tag, mBytes.subspan(offset, length)};
}

} // namespace Vexa

/* Compiled as C: the codec headers must stay usable from C hosts. */
#include "extern/secure_client/zek_frame.h"
#include "extern/secure_client/zek_payload.h"
#include "extern/secure_client/zek_secure_client.h"

#include "zek_c_header_check.h"

/* Works in the caller's buffer: the header goes in first, then one payload byte, then finalizing
   with length 1 writes the length and CRC, so the size read back is 5 + 1 + 2 = 8. */
uint16_t zek_c_build_close_frame(uint8_t* buffer, uint32_t size)
{
    uint8_t* payload = 0;
    uint16_t maxPayload = 0;
    uint16_t frameSize = 0;
    if (!zek_MessageCreate(buffer, size, ZEK_MESSAGE_ERROR, ZEK_VERSION) || !zek_PayloadGet(buffer, size, &payload) ||
        maxPayload != 0)
        return 0;
    payload[0] = ZEK_PAYLOAD_CLOSE;
    if (!zek_MessageFinalize(buffer, size, 1) || !zek_MessageSizeGet(buffer, size, &frameSize))
        return 0;
    return frameSize;
}

/* Forwards to zek_calculateCRC unchanged. */
uint16_t zek_c_frame_crc(const uint8_t* frame, int length)
{
    return zek_calculateCRC(frame, length);
}

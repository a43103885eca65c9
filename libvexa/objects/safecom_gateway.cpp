/*
 * Packs a request block and its 16-bit sequence number into the 38-byte gateway input frame, and
 * unpacks the 77-byte output frame into its sequence number, two 36-byte reply blocks, two error
 * codes and the gateway state, each through a byte cursor over the caller's buffer.
 */
#include "safecom_gateway.h"

#include "link/byte_cursor.h"

extern "C" {

int safecom_GatewayInputEncode(const GatewayInputFrame* input, uint8_t* output, uint32_t length)
{
    if (input == nullptr || output == nullptr || length != SAFECOM_GATEWAY_INPUT_SIZE)
        return 2;
    // 2 sequence bytes plus 36 request bytes fill the 38-byte buffer exactly.
    datastream_cursor_t c{output, length, output, output};
    return datastream_WriteU16(&c, input->sequence) &&
                   datastream_WriteBytes(&c, input->request, SAFECOM_FRAME_BUFFER_SIZE)
               ? 1
               : 2;
}

int safecom_GatewayOutputDecode(const uint8_t* frame, uint32_t length, GatewayOutputFrame* output)
{
    if (frame == nullptr || output == nullptr || length != SAFECOM_GATEWAY_OUTPUT_SIZE)
        return 2;
    datastream_cursor_t c{const_cast<uint8_t*>(frame), length, nullptr, frame};
    // Fields land in a local copy, so a short read leaves *output untouched.
    GatewayOutputFrame decoded{};
    if (!datastream_ReadU16(&c, &decoded.sequence) ||
        !datastream_ReadBytes(&c, decoded.reply1, SAFECOM_FRAME_BUFFER_SIZE) ||
        !datastream_ReadBytes(&c, decoded.reply2, SAFECOM_FRAME_BUFFER_SIZE) ||
        !datastream_ReadU8(&c, &decoded.error1) || !datastream_ReadU8(&c, &decoded.error2) ||
        !datastream_ReadU8(&c, &decoded.state))
        return 2;
    // Out-of-range codes are clamped and still stored, so a result of 2 may come with a filled
    // *output.
    int result = 1;
    if (decoded.error1 > SAFECOM_GATEWAY_MAX_ERROR) {
        decoded.error1 = SAFECOM_GATEWAY_MAX_ERROR;
        result = 2;
    }
    if (decoded.error2 > SAFECOM_GATEWAY_MAX_ERROR) {
        decoded.error2 = SAFECOM_GATEWAY_MAX_ERROR;
        result = 2;
    }
    if (decoded.state > SAFECOM_GATEWAY_MAX_STATE) {
        decoded.state = 0;
        result = 2;
    }
    *output = decoded;
    return result;
}

} // extern "C"

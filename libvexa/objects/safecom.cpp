/*
 * Implements a safety frame layer behind a C interface: a table-driven CRC, a random session
 * value, builders for init, read and write request frames, and accessors that read fixed offsets
 * of a received frame. Every frame starts with a 32-bit frame address and a type byte at offset 4,
 * followed by type-specific fields and a CRC over all preceding bytes. Frame builders return 0 on
 * success and 1 on failure, while the CRC and random helpers return 1 on success and 2 on bad
 * arguments. safecom_RandomInit must run before session values are drawn, or every run repeats the
 * default-seeded sequence.
 */
#include "safecom.h"

#include "link/byte_cursor.h"

#include <array>
#include <random>

static_assert(sizeof(safecom_id_t) == 8, "safecom_id_t is one 64-bit value");

namespace {

constexpr uint32_t kPolynomial = 0xD419CC15u;

// MSB-first table: entry i places byte i in the register's top byte and runs eight shift steps,
// XORing in the polynomial whenever the top bit shifts out.
constexpr std::array<uint32_t, 256> makeCrc32Table()
{
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 0x80000000u) ? (c << 1) ^ kPolynomial : c << 1;
        table[i] = c;
    }
    return table;
}

// The table is built at compile time, which leaves safecom_Crc32TableInit nothing to do.
constexpr std::array<uint32_t, 256> kCrc32Table = makeCrc32Table();

// The session-value engine: the standard default seed until safecom_RandomInit reseeds it.
std::mt19937& engine()
{
    static std::mt19937 instance;
    return instance;
}

uint32_t crcOver(const uint8_t* data, uint32_t length)
{
    // Starts from all ones and applies no final inversion; each byte is folded with the register's
    // top byte to pick the table entry.
    uint32_t c = 0xFFFFFFFFu;
    for (uint32_t i = 0; i < length; ++i)
        c = (c << 8) ^ kCrc32Table[(c >> 24) ^ data[i]];
    return c;
}

// Fixed-offset reads and writes over one 36-byte frame buffer through the byte cursor.
uint32_t readU32(const uint8_t* frame, uint32_t offset)
{
    if (frame == nullptr)
        return 0;
    // The read's success is ignored, so a failed read returns 0.
    datastream_cursor_t c{const_cast<uint8_t*>(frame), SAFECOM_FRAME_BUFFER_SIZE, nullptr, frame + offset};
    uint32_t value = 0;
    datastream_ReadU32(&c, &value);
    return value;
}

uint16_t readU16(const uint8_t* frame, uint32_t offset)
{
    if (frame == nullptr)
        return 0;
    datastream_cursor_t c{const_cast<uint8_t*>(frame), SAFECOM_FRAME_BUFFER_SIZE, nullptr, frame + offset};
    uint16_t value = 0;
    datastream_ReadU16(&c, &value);
    return value;
}

datastream_cursor_t writer(uint8_t* frame)
{
    // Builders always write from offset 0 of the frame.
    return datastream_cursor_t{frame, SAFECOM_FRAME_BUFFER_SIZE, frame, frame};
}

bool idIsValid(safecom_id_t id)
{
    return id.subId <= SAFECOM_MAX_SUB_ID && id.safetyTag <= SAFECOM_MAX_SAFETY_TAG;
}

uint32_t frameAddress(safecom_id_t id)
{
    // safetyTag fills the low bits and subId starts at bit 29; e.g. subId 2 and safetyTag 5 give
    // 0x40000005.
    return id.safetyTag | (static_cast<uint32_t>(id.subId) << 29);
}

// Appends the CRC over the `covered` bytes written so far.
bool appendCrc(datastream_cursor_t& c, uint8_t* frame, uint16_t covered)
{
    uint32_t crc = 0;
    // The CRC is written straight after the covered bytes and only if the length passes
    // safecom_Crc32Calculate's limits.
    return safecom_Crc32Calculate(frame, covered, &crc) == 1 && datastream_WriteU32(&c, crc);
}

safecom_FrameType typeOf(uint8_t byte)
{
    // Any byte at or above the exception code folds into SAFECOM_EXCEPTION, including unknown high
    // values.
    return byte >= SAFECOM_EXCEPTION ? SAFECOM_EXCEPTION : static_cast<safecom_FrameType>(byte);
}

bool dataLengthIsValid(uint8_t length)
{
    return length >= 1 && length <= SAFECOM_MAX_DATA;
}

} // namespace

extern "C" {

int safecom_Crc32TableInit(void)
{
    return 1;
}

int safecom_Crc32Calculate(const uint8_t* data, uint16_t length, uint32_t* crc)
{
    if (data == nullptr || crc == nullptr || length < SAFECOM_CRC_MIN_LENGTH || length > SAFECOM_CRC_MAX_LENGTH)
        return 2;
    *crc = crcOver(data, length);
    return 1;
}

uint32_t safecom_Crc32Block(const uint8_t* data, uint32_t length)
{
    // Unlike safecom_Crc32Calculate this has no length limits; a null pointer returns the initial
    // register value, the same result as an empty block.
    return data == nullptr ? 0xFFFFFFFFu : crcOver(data, length);
}

int safecom_RandomInit(void)
{
    std::random_device source;
    engine().seed(source());
    return 1;
}

int safecom_SessionValueCreate(uint32_t* value)
{
    if (value == nullptr)
        return 2;
    // Inclusive range: 0 up to SAFECOM_MAX_SESSION_VALUE.
    std::uniform_int_distribution<uint32_t> distribution(0, SAFECOM_MAX_SESSION_VALUE);
    *value = distribution(engine());
    return 1;
}

int safecom_InitRequestCreate(uint8_t* frame, safecom_id_t id)
{
    if (frame == nullptr || !idIsValid(id))
        return 1;
    uint32_t session = 0;
    if (safecom_SessionValueCreate(&session) != 1)
        return 1;
    auto c = writer(frame);
    // Layout: frame address (4 bytes), type (1), session value (4), a 16-bit constant (2), then
    // the CRC over those 11 bytes at offset 11.
    const bool built = datastream_WriteU32(&c, frameAddress(id)) && datastream_WriteU8(&c, SAFECOM_INIT_REQUEST) &&
                       datastream_WriteU32(&c, session) && datastream_WriteU16(&c, 0x0100) && appendCrc(c, frame, 11);
    return built ? 0 : 1;
}

int safecom_ReadRequestCreate(uint8_t* frame, safecom_id_t id, uint32_t counter, uint16_t address, uint16_t count)
{
    // Address 0 is rejected, and count is kept within 1..SAFECOM_MAX_DATA so the cast to one byte
    // cannot truncate.
    if (frame == nullptr || !idIsValid(id) || address == 0 || count < 1 || count > SAFECOM_MAX_DATA)
        return 1;
    auto c = writer(frame);
    // Frame address (4), type (1), register address (2), count (1) and counter (4) make 12 bytes,
    // with the CRC at offset 12.
    const bool built = datastream_WriteU32(&c, frameAddress(id)) && datastream_WriteU8(&c, SAFECOM_READ_REQUEST) &&
                       datastream_WriteU16(&c, address) && datastream_WriteU8(&c, static_cast<uint8_t>(count)) &&
                       datastream_WriteU32(&c, counter) && appendCrc(c, frame, 12);
    return built ? 0 : 1;
}

int safecom_WriteRequestCreate(uint8_t* frame, safecom_id_t id, uint32_t counter, uint16_t address, uint16_t length,
                               const uint8_t* source)
{
    if (frame == nullptr || source == nullptr || !idIsValid(id) || address == 0 || length < 1 ||
        length > SAFECOM_MAX_DATA)
        return 1;
    auto c = writer(frame);
    // Same 12-byte header as a read request with length in place of count, then the data; e.g.
    // length 4 puts the CRC at offset 16.
    const bool built = datastream_WriteU32(&c, frameAddress(id)) && datastream_WriteU8(&c, SAFECOM_WRITE_REQUEST) &&
                       datastream_WriteU16(&c, address) && datastream_WriteU8(&c, static_cast<uint8_t>(length)) &&
                       datastream_WriteU32(&c, counter) && datastream_WriteBytes(&c, source, length) &&
                       appendCrc(c, frame, static_cast<uint16_t>(12 + length));
    return built ? 0 : 1;
}

safecom_ValidationResult safecom_ResponseValidate(const uint8_t* request, const uint8_t* reply)
{
    if (request == nullptr || reply == nullptr)
        return SAFECOM_NO_REPLY;
    const safecom_FrameType replyType = typeOf(reply[4]);
    uint16_t covered = 0;
    switch (replyType) {
    case SAFECOM_INIT_REPLY:
        covered = 15;
        break;
    case SAFECOM_READ_REPLY:
        // An invalid data length is reported as a CRC error before it is used to size the check.
        if (!dataLengthIsValid(reply[7]))
            return SAFECOM_CRC_ERROR;
        // Example: data length 8 gives 20 covered bytes, with the CRC read from offset 20.
        covered = static_cast<uint16_t>(12 + reply[7]);
        break;
    case SAFECOM_WRITE_REPLY:
        covered = 12;
        break;
    default:
        // Request-type and exception frames in the reply slot count as no reply.
        return SAFECOM_NO_REPLY;
    }
    uint32_t crc = 0;
    // The CRC is checked before the type pairing, so a corrupt frame is reported as a CRC error
    // even when it also mismatches.
    if (safecom_Crc32Calculate(reply, covered, &crc) != 1 || crc != readU32(reply, covered))
        return SAFECOM_CRC_ERROR;
    const safecom_FrameType requestType = typeOf(request[4]);
    const bool answers = (requestType == SAFECOM_INIT_REQUEST && replyType == SAFECOM_INIT_REPLY) ||
                         (requestType == SAFECOM_READ_REQUEST && replyType == SAFECOM_READ_REPLY) ||
                         (requestType == SAFECOM_WRITE_REQUEST && replyType == SAFECOM_WRITE_REPLY);
    return answers ? SAFECOM_VALID : SAFECOM_UNEXPECTED_REPLY;
}

uint32_t safecom_NextCounterGet(const uint8_t* frame)
{
    if (frame == nullptr)
        return 0;
    // The counter's offset depends on the type: an init request holds the session value at 5, so
    // it returns that value plus 1; an init reply returns its value at 11 unchanged; an exception
    // adds 1 to offset 6; and read and write frames add 1 to offset 8.
    switch (typeOf(frame[4])) {
    case SAFECOM_INIT_REQUEST:
        return readU32(frame, 5) + 1;
    case SAFECOM_INIT_REPLY:
        return readU32(frame, 11);
    case SAFECOM_EXCEPTION:
        return readU32(frame, 6) + 1;
    default:
        return readU32(frame, 8) + 1;
    }
}

safecom_FrameType safecom_FrameTypeGet(const uint8_t* frame)
{
    return frame == nullptr ? SAFECOM_EXCEPTION : typeOf(frame[4]);
}

const uint8_t* safecom_PayloadGet(const uint8_t* frame)
{
    return frame == nullptr ? nullptr : frame + SAFECOM_PAYLOAD_OFFSET;
}

uint8_t safecom_LengthGet(const uint8_t* frame)
{
    return frame == nullptr ? 0 : frame[7];
}

uint16_t safecom_AddressGet(const uint8_t* frame)
{
    // Null is handled inside readU16.
    return readU16(frame, 5);
}

uint32_t safecom_FrameAddressGet(const uint8_t* frame)
{
    return frame == nullptr ? 0 : readU32(frame, 0);
}

// present is set to 1 only for read replies, write replies and exceptions; other types leave the
// counter at 0.
uint32_t safecom_EchoedCounterGet(const uint8_t* frame, int* present)
{
    int echoed = 0;
    uint32_t counter = 0;
    if (frame != nullptr) {
        switch (typeOf(frame[4])) {
        case SAFECOM_READ_REPLY:
        case SAFECOM_WRITE_REPLY:
            echoed = 1;
            counter = readU32(frame, 8);
            break;
        case SAFECOM_EXCEPTION:
            echoed = 1;
            counter = readU32(frame, 6);
            break;
        default:
            break;
        }
    }
    if (present != nullptr)
        *present = echoed;
    return counter;
}

uint8_t safecom_ExceptionCodeGet(const uint8_t* frame)
{
    return frame == nullptr ? 0 : frame[5];
}

uint8_t safecom_FrameSizeGet(const uint8_t* frame)
{
    if (frame == nullptr)
        return 0;
    switch (typeOf(frame[4])) {
    case SAFECOM_INIT_REQUEST:
        return SAFECOM_INIT_REQUEST_SIZE;
    case SAFECOM_INIT_REPLY:
        return SAFECOM_INIT_REPLY_SIZE;
    case SAFECOM_READ_REQUEST:
    // A write reply has the same size as a read request.
    case SAFECOM_WRITE_REPLY:
        return SAFECOM_READ_REQUEST_SIZE;
    case SAFECOM_READ_REPLY:
    case SAFECOM_WRITE_REQUEST:
        // Data-carrying frames are 16 bytes of header and CRC plus the data length, e.g. length 4
        // gives 20; an invalid length gives 0.
        return dataLengthIsValid(frame[7]) ? static_cast<uint8_t>(16 + frame[7]) : 0;
    case SAFECOM_EXCEPTION:
        return SAFECOM_EXCEPTION_SIZE;
    }
    return 0;
}

} // extern "C"

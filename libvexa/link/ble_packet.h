#pragma once

// Bluetooth LE packets: every exchange with the device is one packet written to its write
// characteristic and one packet notified back.
//
// Layout, little-endian: type (1 byte), sequence number (1), payload length n (2), payload
// (n), CRC-16/MODBUS over the n + 4 bytes before it (2). Packet buffers are BLE_PACKET_SIZE
// bytes, so n is at most BLE_MAX_PAYLOAD.
//
// Types: 0 data (tool to device, one container-transfer packet), 1 accepted with reply data,
// 2 accepted, 3 accepted and container complete with reply data, 4 accepted and container
// complete, 5 reply-get (tool to device: container type and 64-bit packet number), 6 reply
// data, 7 exception (one code byte).
//
// Each call works on its own cursors over the caller's buffer, so the functions may run on
// several threads at once. Nothing allocates.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

enum {
    BLE_PACKET_SIZE = 500,
    BLE_HEADER_SIZE = 4,
    BLE_CRC_SIZE = 2,
    BLE_MAX_PAYLOAD = BLE_PACKET_SIZE - BLE_HEADER_SIZE - BLE_CRC_SIZE, /* 494 */
    BLE_MIN_DATA_PAYLOAD = 3,
    BLE_REPLY_GET_PAYLOAD = 9
};

enum {
    BLE_TYPE_DATA = 0,
    BLE_TYPE_ACCEPTED_REPLY = 1,
    BLE_TYPE_ACCEPTED = 2,
    BLE_TYPE_COMPLETE_REPLY = 3,
    BLE_TYPE_COMPLETE = 4,
    BLE_TYPE_REPLY_GET = 5,
    BLE_TYPE_REPLY_DATA = 6,
    BLE_TYPE_EXCEPTION = 7,
    BLE_TYPE_COUNT = 8
};

/* Results of ble_ReplyCheck. */
enum {
    BLE_CHECK_VALID = 0,
    BLE_CHECK_CRC = 1,
    BLE_CHECK_UNKNOWN_TYPE = 2,
    BLE_CHECK_NO_PACKET = 3,
    BLE_CHECK_LENGTH = 4,
    BLE_CHECK_SEQUENCE = 5
};

/* A data packet of a payload of 3 to 494 bytes; 0 built, 1 failed (nothing written). */
int ble_PacketCreate(uint8_t* packet, uint8_t seqNo, const uint8_t* payload, size_t length);
/* A reply-get packet; 0 built, 1 failed (no buffer). */
int ble_ReplyGetCreate(uint8_t* packet, uint8_t seqNo, uint8_t containerType, uint64_t packetNumber);
/* Checks a received packet of BLE_PACKET_SIZE bytes against the expected sequence number. */
int ble_ReplyCheck(const uint8_t* packet, uint8_t expectedSeqNo);

/* n + 6 and n; 0 when there is no packet. */
uint16_t ble_PacketSizeGet(const uint8_t* packet);
uint16_t ble_PayloadSizeGet(const uint8_t* packet);
/* Field readers for a packet that is there. */
uint8_t ble_TypeGet(const uint8_t* packet);
uint8_t ble_SeqNoGet(const uint8_t* packet);
const uint8_t* ble_PayloadGet(const uint8_t* packet);

/* CRC-16/MODBUS of the bytes; 0xFFFF when there is no data or fewer than 2 bytes. */
uint16_t ble_CrcCalculate(const uint8_t* data, size_t count);

#ifdef __cplusplus
}
#endif

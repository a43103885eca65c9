#pragma once

// Container-transfer packets: how a container is cut into packets of at most M bytes, the
// layouts of start, transfer and error packets, and the readers for received packets.
// Every function is total: short or bad input gives 0, 3 (invalid type), null or failure,
// never an access outside the given length. Nothing allocates.

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint8_t plix_container_type_t;
enum {
    PLIX_CONTAINER_OBJECT_ACCESS = 0,
    PLIX_CONTAINER_SECURE_SESSION = 1,
    PLIX_CONTAINER_FIRMWARE_UPDATE = 2,
    PLIX_CONTAINER_INVALID = 3
};

enum { PLIX_PACKET_START = 0, PLIX_PACKET_TRANSFER = 1, PLIX_PACKET_ERROR = 2 };

enum { PLIX_VERSION = 0x0101 };

typedef struct plix_header {
    uint16_t version;
    uint64_t containerSize;
} plix_header_t;

typedef struct plix_id {
    plix_container_type_t containerType;
    uint64_t packetNumber;
} plix_id_t;

/* Width in bytes of the packet-number field for a container of S bytes. */
uint8_t plix_PacketNumberWidthGet(uint64_t containerSize);

/* The split of a container of S bytes into packets of at most M bytes. A packet size whose
   start packet has no room for data behind its header (M <= 12 + w) cannot cut the
   container: the count is 0, and every offset and size is 0. */
uint64_t plix_PacketCountGet(uint64_t containerSize, uint64_t maxPacketSize);
uint64_t plix_SplitOffsetGet(uint64_t packet, uint64_t containerSize, uint64_t maxPacketSize);
uint64_t plix_SplitSizeGet(uint64_t packet, uint64_t containerSize, uint64_t maxPacketSize);
uint64_t plix_PacketSizeGet(uint64_t containerSize, int kind, uint64_t dataLength);

/* 0 on success, 1 on failure (nothing usable written). */
int plix_PacketCreate(uint8_t* buffer, uint64_t capacity, int kind, const plix_header_t* header,
                      const plix_id_t* id, const uint8_t* data, uint64_t dataLength);

int plix_PacketTypeGet(const uint8_t* packet, uint64_t length);
plix_container_type_t plix_ContainerTypeGet(const uint8_t* packet, uint64_t length, int kind);
plix_header_t plix_StartHeaderGet(const uint8_t* packet, uint64_t length);
uint64_t plix_PacketNumberGet(const uint8_t* packet, uint64_t length, int kind, uint64_t containerSize);
const uint8_t* plix_DataGet(const uint8_t* packet, uint64_t length, int kind, uint64_t containerSize);
uint64_t plix_DataSizeGet(uint64_t length, int kind, uint64_t containerSize);
uint8_t plix_ErrorCodeGet(const uint8_t* packet, uint64_t length);

#ifdef __cplusplus
}
#endif

#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Builds a one-byte error frame from C; returns its size, 0 on failure. */
uint16_t zek_c_build_close_frame(uint8_t* buffer, uint32_t size);
/* The frame CRC through the secure client's C function, called from C. */
uint16_t zek_c_frame_crc(const uint8_t* frame, int length);

#ifdef __cplusplus
}
#endif

#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Builds a one-byte error frame from C; returns its size, 0 on failure. */
uint16_t zek_c_build_close_frame(uint8_t* buffer, uint32_t size);

#ifdef __cplusplus
}
#endif

// The graphics bytes of one band of barcodes.
#pragma once
#include <cstdint>

// Sends to the print port, for each of the first `end` bytes of `bars`, its 8 modules from the
// most significant bit down: the two bytes of `mask` (low byte first) for a bar, two zero bytes
// for a space; 16 * end bytes in all. Nothing is made when the port drops what it is given.
void send_band_bytes(const unsigned char* bars, int end, uint16_t mask);
// Sends to the print port the two bytes (low byte first) of each of the `count` dot masks of
// `columns`, one a dot column, each byte 10 as the port takes it.
void send_band_columns(const uint16_t* columns, int count);

// Symbols of the libzint families encoded on other cores ahead of the printing: the driver hands
// over the values of records not yet printed, worker threads encode them, and the store of
// symbols (symbol_dots.h) takes each finished symbol when its label prints, in the order of the
// labels. What is taken is what the encoder gives for the value, so the printed bytes are the
// same as when every symbol is encoded at its label. With one core to run on (the process's
// affinity) nothing is encoded ahead.
#pragma once
#include <cstdint>

#include "engine/print/barcode/symbol.h"

// True when symbols are encoded ahead (more than one core to run on).
bool symbols_ahead_enabled();
// Starts encoding the symbol of `type` for `length` bytes of `value` (copied), tagged with the
// ordinal of the record line it came from; a value already waiting is not encoded twice.
void encode_ahead(int type, const char* value, int length, int64_t record);
// The printing has reached record line `record`: symbols of lines more than a row's labels before
// it are no longer waited for (a speculation that missed) and are dropped.
void symbols_ahead_reached(int64_t record);
// The symbol of `type` for the value when it was handed over: waits until it is encoded, fills
// *out, *result and *why, forgets it and returns true; false when it was not handed over.
bool take_symbol_ahead(int type, const char* value, int length, SymbolModules* out,
                       SymbolResult* result, const char** why);

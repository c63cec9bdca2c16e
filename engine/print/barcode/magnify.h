// Module patterns widened for a barcode item's magnification.
#pragma once

// Widens each module of a pattern of `length` bytes to `factor` modules, in place. Returns the new
// length, or -1 (pattern unchanged) when length is below 2, factor outside 1 to 8, or the result
// would not fit kPatternBytes.
int magnify_pattern(unsigned char* pattern, int length, int factor);

// mokview --verify: the stream's sheets rendered as the preview draws them and every symbol read
// back by independent decoders.
#pragma once

#include "tools/mokview/option_types.h"

namespace mokview {

// Reads options.input ("-" standard input), renders its sheets with graphics only, and writes
// one line per symbol on standard output: "sheet S, column C, row R: SYMBOLOGY: TEXT" (C the
// character column from 1, R the dot row from 1 of the symbol's top left). A region of bars or
// modules that reads as nothing gives "sheet S, column C, row R: nothing read (W x H dots)".
// Returns 0 when every region read, 1 when one did not, 2 when the stream cannot be read (not
// opened, a read error, cut inside a code or graphics data, or no sheet).
int run_verify(const Options& options);

}  // namespace mokview

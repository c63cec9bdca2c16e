// The check of the values of the libzint symbol items (QR=, DATAMATRIX=, CODE128=, GS1-128=, ITF=,
// カスタマ=) of a data record: each value encoded as a run encodes it and placed on its label.
#pragma once

namespace check {

// A record of a /PRINT_DATA section: every value that its symbology refuses, or whose symbol does
// not fit its label (its width, its label lines, the paper), is a finding at the line being
// handled, saying why; a run prints that label without the symbol.
void check_record_symbols(const char* line);

}  // namespace check

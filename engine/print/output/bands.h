// Barcodes of a label line as 16-dot graphics bands, with their text line.
#pragma once

// Prints the barcodes of label line `line` in bands, each band's feed after it, then the line
// pitch code. Returns 1 when a barcode slot held a value (the paper then moved by the line
// pitch), 0 otherwise.
int print_barcode_row(int line);

// Barcodes of a label line as 16-dot graphics bands, with their text line.
#pragma once

int print_barcode_row(int line);  // 1 when a barcode slot was found
int barcode_column(int slot, int line, int label_index, int pattern_bytes);

// Barcodes of a label line as 16-dot graphics bands, with their text line.
#pragma once

int print_barcode_row(int line);  // 1 when a barcode slot was found
// While held, the barcodes of one row's label lines are split and drawn once for lines that hold
// the same values; print_label_row holds the row it prints.
void hold_barcode_row(bool held);
// The print column of the barcode in `slot` of label line `line` on label `label_index` of the
// row: its item's column, or centred in the label width for a pattern of pattern_bytes, plus the
// margins of the labels before it. 0 for a slot outside the layout.
int barcode_column(int slot, int line, int label_index, int pattern_bytes);

// Label composition: records into the page image of the current row.
#pragma once
#include <cstdint>

#include "engine/layout/label_format.h"

extern char (*prn_chr)[kLayoutSlots][kLineSize];   // field texts of the current record
extern char (*prn_line)[kLayoutSlots][kLineSize];  // the page image, page set 0
extern int16_t across_count;
extern int16_t down_count;

// Composes the current record (prn_data) into the page image: its field texts, cut to the label
// width, on label across_count of the row, once per copy; the row is printed when it is full.
void compose_labels();
// Every byte of the page image blank, in page set 0, which stays selected.
void blank_page_image();
// The page image blank again after a row was printed, in page set 0, which stays selected:
// every slot line that composition wrote or that holds an item (whose line printing trimmed).
void blank_printed_row();
// Start position in its slot line of a text item of `len` bytes on label `label_index` of the
// row: centring, margins and size scaling, never below 0.
int text_column(const LayoutItem& item, int len, int label_index);

// Label composition: records into the page image of the current row.
#pragma once

#include "engine/layout/label_format.h"

// What composition hands on: the driver wires the printing of a full row at start-up, since the
// page image knows nothing of the port.
struct ComposeHooks {
  void (*row_full)();  // prints the page image's row; nullptr composes without printing
};
extern ComposeHooks compose_hooks;

// Composes the current record (prn_data) into the page image: its field texts, cut to the label
// width, on label across_count of the row, once per copy; a full row goes to
// compose_hooks.row_full.
void compose_labels();
// Start position in its slot line of a text item of `len` bytes on label `label_index` of the
// row: centring, margins and size scaling, never below 0.
int text_column(const LayoutItem& item, int len, int label_index);

// Page output: rows of labels and the end of a job.
#pragma once

// Prints the page image of the current row: the head feed at a page's first row, each label line
// (text slots, then barcodes; a line feed for a line with neither), then the form feed or the
// feed below the labels. Counts the row in down_count; the image is blanked, across_count 0.
void print_label_row();
int finish_printing();  // 0, or the answer of the report of a failed write

// Page output: rows of labels, text slot lines, printer codes and the end of a job.
#pragma once

// Prints the page image of the current row: the head feed at a page's first row, each label line
// (text slots, then barcodes; a line feed for a line with neither), then the form feed or the
// feed below the labels. Counts the row in down_count; the image is blanked, across_count 0.
void print_label_row();
// Sends the code bytes of p_code[entry] to the print port, then its parameter when it has one.
void send_printer_code(int entry);
// The parameter of the line pitch, character spacing or graphics entry (the graphics line feed
// uses the line pitch's form), as the entry's kind says. Other entries send nothing.
void send_code_parameter(int entry);
// Sends the text of one slot line with the codes of its item's size, bold and underline around
// it, and a carriage return.
void print_text_line(int line, int slot);
// trim_line(slot_line, 408, true), the scan cut short after the last non-blank byte.
int trim_slot_line(char* slot_line);
// trim_slot_line of a slot line whose bytes from `blank_from` to the limit are known to be spaces.
int trim_slot_line_before(char* slot_line, int blank_from);
int finish_printing();  // 0, or the answer of the report of a failed write
// Upper-cases the first word of the 縮小始= entry in place; true when it then reads "16DOT98" and
// グラフモード= has code bytes: reduced text then goes out in the printer's graphics form.
bool reduced_by_graphics();

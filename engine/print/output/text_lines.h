// Text slot lines on the print port.
#pragma once

#include "engine/print/page/picture.h"

// Sends the text of one slot line with the codes of its item's size, bold and underline around
// it, and a carriage return.
void print_text_line(int line, int slot);
// Sends a text cell with the codes of its size and styles around it, and a carriage return.
void print_text_cell(const TextCell& cell);
// trim_line(slot_line, 408, true), the scan cut short after the last non-blank byte.
int trim_slot_line(char* slot_line);
// trim_slot_line of a slot line whose bytes from `blank_from` to the limit are known to be spaces.
int trim_slot_line_before(char* slot_line, int blank_from);

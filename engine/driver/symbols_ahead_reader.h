// The records ahead of the one being read, read a second time from their file so that the
// symbols of their libzint items can be encoded on other cores before their labels print.
#pragma once
#include <cstdint>

// Called for every line the reader takes from `file`, after noting where it ends: within a
// /PRINT_DATA section of a layout with libzint items, keeps up to a window of the following lines
// read (up to the section's end) and hands the values of those items to the workers. A record
// that the reader then gets otherwise (variables, another file) is simply encoded at its label.
void read_symbols_ahead(const char* file);

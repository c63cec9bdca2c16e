// Names too long for the field that holds them. Such a name is kept cut (so that messages can
// show it) and remembered, so that no file or port is ever opened under the cut name.
#pragma once
#include <cstddef>

// Copies `name` into `field` of `size` bytes. When it does not fit, the field takes the longest
// start of it that does, never half of a double-byte character, and that text (also with its
// blanks trimmed) is remembered as cut. Returns false when the name was cut.
bool store_name(char* field, size_t size, const char* name);

// True when `name` is a text that store_name had to cut.
bool is_cut_name(const char* name);

// The definition file reader: the line loop, the label table, label search and include files.
#pragma once
#include <cstdint>

#include "engine/script/labels.h"
#include "platform/textstream.h"

constexpr int kMaxReadDepth = 16;  // nested reads below a top-level file (includes, header files)

extern int16_t section;
extern char print_file_name[81];
extern int16_t read_depth;

int read_definition_file(const char* name, int index);
int include_file(char* line, const char* current_name);
// Where a resume continues after a hand-off: line_position in the top-level definition file; in a
// nested read (include, header file) the position after the line that started it.
int32_t handoff_position();

void reset_reader();

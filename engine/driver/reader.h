// The definition file reader: the line loop, the label table, label search and include files.
#pragma once
#include <cstdint>

#include "platform/textstream.h"

struct LabelEntry {
  char name[80];   // with its colon, upper case; empty ends the table
  int32_t offset;  // start of the line after the label line
};
static_assert(sizeof(LabelEntry) == 84);
constexpr int kLabelCount = 256;
constexpr int kMaxReadDepth = 16;  // nested reads below a top-level file (includes, header files)

extern LabelEntry* lb;
extern int16_t section;
extern int32_t line_position;
extern char alternate_label[81];
extern int32_t return_position;
extern char print_file_name[81];
extern int16_t read_depth;

int read_definition_file(const char* name, int index);
void register_label(const char* trimmed, int32_t offset);
bool find_label(const char* label, TextReader& file);
int include_file(char* line, const char* current_name);
// Where a resume continues after a hand-off: line_position in the top-level definition file; in a
// nested read (include, header file) the position after the line that started it.
int32_t handoff_position();

void reset_reader();

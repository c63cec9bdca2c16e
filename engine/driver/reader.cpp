#include "engine/driver/reader.h"

LabelEntry* lb;
int16_t section;
int32_t line_position;
char alternate_label[81];
int32_t return_position;
char print_file_name[81];
int16_t read_depth;

int read_definition_file(const char*, int) { return 0; }
void register_label(const char*, int32_t) {}
bool find_label(const char*, TextReader&) { return false; }
int include_file(char*, const char*) { return 0; }
int32_t handoff_position() { return line_position; }
void reset_reader() {}

#include "engine/layout/label_format.h"

LayoutLine* l_def;
char (*label_def)[kLineSize];
int16_t label_line_count;
int16_t copies_selector;
int16_t last_column = 1, last_row, last_field;

void begin_label_format(char*) {}
int store_label_line(char*) { return 0; }
int end_label_format(const char*) { return 0; }
int compile_label_format() { return 0; }
void compile_layout_line(int, int, const char*) {}
void reset_label_format() {}

// Script lines: the command table and the commands, the screen colour state.
#pragma once
#include <cstdint>

#include "platform/textstream.h"

extern int16_t text_color;
extern int16_t default_color;
extern int16_t text_attr;
extern char default_attr;
extern int16_t echo_indent;

constexpr int kWordSlots = 256;

int run_script_line(char* line, TextReader& file, bool skipping);
void set_color(int color, char attr);
void locate_cursor(int column, int row);
int run_program(const char* command);

void reset_screen_state();

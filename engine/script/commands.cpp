// Script lines: the command table and the commands.
#include "engine/script/commands.h"

int16_t text_color = 7;
int16_t default_color = 7;
int16_t text_attr = 0;
char default_attr = 'N';
int16_t echo_indent = 0;

int run_script_line(char*, TextReader&, bool) {
  return 0;
}
void set_color(int, char) {}
void locate_cursor(int, int) {}
int run_program(const char*) {
  return 0;
}
void reset_screen_state() {}

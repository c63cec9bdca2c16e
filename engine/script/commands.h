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

// Work that a script line hands to the driver, which sets these at start-up.
struct ScriptHooks {
  int (*option)(int count, char** words);  // OPTION: the words as arguments; 0 or -1
  int (*hand_off)(const char* command);    // EXE: the hand-off of the run; -1 when done
};
extern ScriptHooks script_hooks;

int run_script_line(char* line, TextReader& file, bool skipping);
void set_color(int color, char attr);
void locate_cursor(int column, int row);
int run_program(const char* command);
// The command word that starts a trimmed line whose first word is upper-cased (with the blank it
// demands, as "GOTO "), or nullptr when the line starts with no command.
const char* script_command_word(const char* line);
// The command words in table order, for suggestions; count in *count.
const char* const* script_command_words(int* count);
// True when the line, not skipped, would be run as a program: it starts with no command and is
// not empty, "NON" or a comment.
bool runs_as_program(const char* line);

void reset_screen_state();

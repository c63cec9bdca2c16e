// Keyboard commands (PAUSE, INKEY, INPUT) and the display of text files (TYPE).
#pragma once

enum KeyboardCommand { kPause, kInkey, kInput };

int keyboard_command(KeyboardCommand command, int count, char** words, char* line_copy);
// Reads a typed line with echo into buffer (size bytes; what does not fit is shown, not kept).
// Returns the control byte that ended it, or -1 when the input ended or, on a terminal, at Ctrl-C.
int read_line(char* buffer, int size);
int type_file(int count, char** words);

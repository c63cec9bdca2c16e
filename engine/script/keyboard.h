// Keyboard commands (PAUSE, INKEY, INPUT) and the display of text files (TYPE).
#pragma once

enum KeyboardCommand { kPause, kInkey, kInput };

// PAUSE, INKEY or INPUT: shows the words after the command (to the port after "> NAME", else the
// console) and waits for a key or, for INPUT, a line. INKEY stores the key in KEY_CODE and
// KEY_CHAR; INPUT stores the line in KEY_STR and the key that ended it so. line_copy is the line
// from the command word on; it is changed. Result 0, or -1 when no key can come or a port fails.
int keyboard_command(KeyboardCommand command, int count, char** words, char* line_copy);
// Reads a typed line with echo into buffer (size bytes; what does not fit is shown, not kept).
// Returns the control byte that ended it, or -1 when the input ended or, on a terminal, at Ctrl-C.
int read_line(char* buffer, int size);
// TYPE FILE [start [end]]: shows the lines of FILE on the echo port, from a line number or
// :label up to a line number or :label. A file that cannot be opened is reported. Result 0 or -1.
int type_file(int count, char** words);

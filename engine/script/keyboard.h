// What the keyboard commands (PAUSE, INKEY, INPUT) wait for: a key or a typed line.
#pragma once

enum KeyboardCommand { kPause, kInkey, kInput };

// After the command's words were shown: PAUSE waits for a key; INKEY waits for one and stores it
// (upper-cased) in KEY_CODE and KEY_CHAR; INPUT reads a typed line into KEY_STR (its first word
// upper-cased) and stores the key that ended it so. Result 0, or -1 when no key can come.
int wait_for_keys(KeyboardCommand command);
// Reads a typed line with echo into buffer (size bytes; what does not fit is shown, not kept).
// Returns the control byte that ended it, or -1 when the input ended or, on a terminal, at Ctrl-C.
int read_line(char* buffer, int size);

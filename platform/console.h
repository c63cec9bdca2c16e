// The console and the keyboard. All console output goes through one buffered stream in the order
// written; in a locale whose codeset is neither ASCII nor Shift-JIS it is converted from CP932
// (bytes that do not convert pass unchanged). Keyboard input is one byte per key.
#pragma once
#include <cstddef>

// Notes whether standard input is a terminal and arranges that the terminal mode is restored at
// exit and on fatal signals. Safe to call more than once. The locale (setlocale(LC_CTYPE, "")) is
// read and the conversion prepared only when the first byte above 127 is written or read.
void console_init();

// Writes n bytes, a text or a formatted text to the console stream, converted as above (a line
// end stays a lone 10). The console is set up on first use when console_init was not called.
void console_write(const char* data, size_t n);
void console_puts(const char* text);
void console_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes out what the console stream has gathered.
void console_flush();
// Flushes also a lead byte held back for the character's second byte; before a program runs and
// at exit.
void console_flush_all();

// True once a console write failed (standard output full, closed, or a broken pipe) or went to a
// standard output that was closed at start: console output was lost.
bool console_output_failed();

// Writes a line to standard error, in the console's character set.
void console_error_line(const char* text);

// One key without echo: 0 to 255, or -1 when standard input is at its end (no key can ever come).
// On a terminal the input is raw (Ctrl-C arrives as 3); a character typed on a UTF-8 terminal
// arrives as its Shift-JIS bytes, one per call. The console is flushed first.
int keyboard_read_key();

// Puts the terminal back into the mode it had at start (no-op when it is not a terminal or
// nothing was changed). Called before a program runs and at exit.
void terminal_restore();

// Puts the console back as a new run finds it: what was gathered is written out, a failed write
// and the end of input are forgotten, the conversion is closed so that the locale is read again,
// and console_init is due again. The terminal's mode at start and the fatal-signal handlers stay:
// they belong to the process, and the mode is put back at exit.
void reset_console_state();

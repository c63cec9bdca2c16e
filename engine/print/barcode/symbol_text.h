// The text line of the linear symbols, written into a caller's buffer.
#pragma once

// Copies `length` bytes of value into text, at most capacity - 1 of them, and a terminator.
// Returns the bytes copied; 0 (and no write) when capacity is below 1.
int copy_symbol_text(const char* value, int length, char* text, int capacity);

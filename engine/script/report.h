// Error messages of the script commands that name a text (a command, a file, a label).
#pragma once

// Formats `format` (one %s) with `text` into the message text, cutting the text so that the whole
// message fits without splitting a double-byte character, and hands it to report_error.
int report_with_text(const char* format, const char* text);

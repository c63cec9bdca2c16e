// The report of an error and the abort prompt.
#pragma once

// Who answers a reported error in place of the operator: given the message, returns 0 to go on or
// -1 to end the run.
using ErrorAnswer = int (*)(const char* text);

// Writes text to the error port. On the console it then asks "abort or continue" until A or C is
// typed (either case). Returns 0 to continue, -1 to end the run (A, the end of input, an error
// port that is not the console, or one that cannot be opened). With an answer installed, the
// answer takes the message instead and nothing is written.
int report_error(const char* text);
// Formats into message_text (cut there without splitting a character) and reports it.
int report_errorf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Installs the answer of every report from now on; nullptr puts the operator's prompt back.
void set_error_answer(ErrorAnswer answer);

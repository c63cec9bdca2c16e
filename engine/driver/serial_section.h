// The /SERIAL section: its key lines set the serial counter's settings, its /END starts the
// counter. A counter file (保存=) is opened when the records of a printing run begin, and the
// next number is written back to it when the run ends, also after a failed run: it counts only
// the labels of rows that went out.
#pragma once

// A /SERIAL line opened the section: the settings go back to their defaults.
void begin_serial_section();
// A line of the section. A bad key or value is reported with the line. Result 0 or -1.
int serial_section_line(char* line);
// The /END of the section: the counter starts at 開始=. A counter file still open from an
// earlier section keeps what was printed and is closed.
void end_serial_section();
// The printing run's first records after the section: when 保存= names a file, opens and locks
// it and, when it holds a number, starts the counter there. Failures are reported. Result 0 or -1.
int open_serial_counter();
// The end of a run: the next number written to the counter file, which is closed. A failed write
// is reported. Result 0 or -1 (also when there was no file).
int save_serial_counter();
// Today from MOK_TODAY or the clock, for the date words. False after reporting a bad MOK_TODAY
// on the console.
bool find_run_today();
// No counter file open or wanted (a new run). An open file is closed unwritten.
void reset_serial_section_state();

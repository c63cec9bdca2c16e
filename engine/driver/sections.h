// Section directives, the end of a section, and the content of /PRINT_MSG and /ECHO sections.
#pragma once
#include "engine/driver/reader_state.h"
#include "platform/textstream.h"

// line: the trimmed working line with its first word upper-cased. Result 0, 1 or -1.
int start_section(char* line, int file_index);
// Result 1 (ended), 0 (a line of the section) or -1.
int end_section(char* line, const char* trimmed, const char* file_name, int leading_blanks);
// What every /END does after its own section's work: the partial row printed, the section closed,
// the echo indent and colours back, the print port closed. Result 0 or -1.
int close_section();
// The words of an /ECHO line: sets echo_port_name (CON unless "> NAME" follows), and from a
// "column,row[,color,attr]" word echo_indent, the cursor and the colours. Result 0.
int set_echo_header(char* line);
// Begins a /PRINT_DATA section of pfl[file_index]: shows the listing and the printing message
// (only prepares the definitions under /M), clears the fields and hands the start of the records
// to the run's start_records hook. Result 0 or -1.
int start_print_data(int file_index);
// /PRINT_FILE=: opens the file `name` and hands it to the run's print_file hook. A file that
// cannot be opened is reported. Result 0 or -1.
int copy_print_file(const char* name);
// The printing run's /PRINT_FILE=: copies the open file byte for byte to a freshly opened print
// port and closes both. Result 0 or -1.
int send_print_file(TextReader& file);
// The printing run's start of the records: opens the serial counter's file when one is wanted,
// then the print job, and sends the start and line pitch codes. Result 0 or -1.
int begin_print_job();
// A line of a /PRINT_MSG section: written to the print port when it is open. Result 0.
int print_msg_line(const char* line);
// A line of an /ECHO section: written to the echo port when it is open, moved right by
// echo_indent columns; an empty line is a bare line end. Result 0.
int echo_line(const char* line);
// Opens the print port afresh for a section: an open port is closed first (its rows forgotten,
// down_count too), the row starts again and the page image is blanked. Result 0 or -1.
int open_print_job();
// A line inside the open section goes to the handler of its kind. Result 0 or -1.
int handle_section_line(char* line);
// The /END of a label format: compiles it, closes the section and reads the header file that the
// page format names (not the file being read) through reader_state.read_nested. Result 0 or -1.
int end_label_format(const char* file_name);
// The directives in table order ("/END" first), for suggestions; count in *count.
const char* const* directive_words(int* count);

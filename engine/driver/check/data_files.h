// The check of data that does not sit in the definition file: the rows of a /PRINT_CSV= file
// (its faults as FILE:ROW: text), the header names of the layout against its header, the date and
// serial words of the layout, and names used with /PRINT_DATA records, which have no header.
#pragma once

struct CsvJob;

namespace check {

// The check run's csv_rows hook: the sheet checked as for any records, then the file read to its
// end; nothing printed. Result 0.
int check_csv_rows(CsvJob& job);
// The check run's start_records hook: the sheet; for a /PRINT_DATA section, each header name of
// the layout at its layout line. Result 0.
int check_data_start();
// After a label format is compiled: field groups that start with # and are no word, and names for
// which no field was left.
void check_layout_words();

}  // namespace check

// Columns of a CSV file found by the names in its header row.
#pragma once

class CsvReader;

// Looks up each of the `count` names (Shift-JIS, zero-terminated) in the last record the reader
// read, taken as the header row: columns[i] becomes the column (from 0) of the first header field
// equal to names[i], blanks (bytes up to 0x20) at both ends of the field and of the name not
// counted, or -1 when no field is equal. Letter case counts. Returns how many names the header
// lacks (0 when every name was found).
int map_header_names(const CsvReader& header, const char* const* names, int count, int* columns);

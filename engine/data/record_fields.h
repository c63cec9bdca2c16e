// A CSV record in the engine's field table (the fields of a data record).
#pragma once
#include <cstddef>

class CsvReader;

// Fills the field table of `count` fields of `size` bytes each (the engine's record fields) from
// the last record the reader read, as the field splitter fills it from the same record written as
// a data line, every byte of a CSV field taken as plain text: a comma, semicolon, percent sign,
// backslash or double quote in a field is that byte, and no quotes are removed (the CSV's own
// quoting is already gone). The table is written directly; no data line is made.
//
// Every field ends as its text and zero bytes, as if cleared first (the table is taken to hold
// texts and zero bytes after them, as the splitter leaves it: only bytes of an earlier text are
// cleared, and a field without any zero byte is cleared whole). Field i takes column columns[i]
// (from 0) of the record for i below map_count, where a negative column or one past the record
// gives an empty field; with columns null, field i takes column i. A field ends at a zero byte and
// is cut to size - 1 bytes as the splitter cuts: a double-byte character that no longer fits is
// dropped whole, and a later single byte that still fits is kept.
//
// Returns what the splitter returns for the same record: the number of separators it would take,
// that is the number of fields filled from (the record's columns, or map_count) less one, at most
// `count`; 0 for a record of one field.
int record_to_fields(const CsvReader& reader, const int* columns, int map_count, char* table,
                     int count, size_t size);

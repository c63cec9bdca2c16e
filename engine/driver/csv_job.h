// The /PRINT_CSV=FILE directive: its file opened and handed to the run (print or check), and the
// reading of the whole file ahead of its rows, which both runs share: the header names looked up
// and the first fault found, before anything of the file is printed.
//
//   /PRINT_CSV=FILE          the rows of FILE (- for standard input), one record each
//   /PRINT_CSV=FILE /HEADER  the first row is a header and is not printed
//
// When an item of the layout names its field ([品名]), the first row is always the header.
#pragma once
#include <cstdint>

#include "engine/common.h"
#include "engine/data/csv_reader.h"
#include "engine/layout/fields.h"

// One /PRINT_CSV= file being read.
struct CsvJob {
  char name[kNameSize];  // as the directive gives it
  char shown[4096];      // in messages: the path of the file found, or "-"
  int fd = -1;           // the file, or standard input
  bool header = false;   // the first row is a header (/HEADER, or names in the layout)
  int file_index = 0;    // the pfl entry of the definition file being read
};

// What reading the file ahead found.
struct CsvScan {
  bool fault = false;  // the reader met a fault: problem says what and where
  CsvProblem problem;
  int64_t rows = 0;  // rows read before the fault or the end, the header included
  CsvCharset charset = CsvCharset::kSjis;
  int missing = 0;           // header names the layout uses and the header lacks
  int columns[kFieldCount];  // by field slot (from 0): the column it is read from
  int replay_fd = -1;        // a copy of a pipe read ahead (a temporary file), or -1
  int64_t start = 0;         // the offset of the job's file where its reading began
};

// The reader of CSV files, one for the run (it is large).
CsvReader& csv_reader();

// The directive: `rest` is the text after "=". Opens the file (a DOS name, or - for standard
// input) and hands it to the run's csv_rows hook. A file that cannot be opened and an unknown
// word after the name are reported. Result 0 or -1.
int print_csv_directive(const char* rest, int file_index);

// Reads the whole file of the job ahead: the header row mapped to the layout's names, every row
// read to the end or the first fault. With `keep_copy` a source that cannot be read again (a
// pipe) is copied to a temporary file as it is read (scan.replay_fd). Nothing is reported.
void scan_csv(CsvJob& job, CsvScan& scan, bool keep_copy);
// Positions the reader at the first row of the job's file again, read with the character set the
// scan decided. False when the file cannot be read again.
bool reread_csv(CsvJob& job, const CsvScan& scan);

// The message of a fault (Shift-JIS, with its line end), "FILE:ROW: ...".
void csv_fault_text(const CsvJob& job, const CsvProblem& problem, char* out, size_t size);
// The fields of the record read last, as the layout's field slots take them (header names mapped
// through scan.columns).
void csv_record_fields(const CsvScan& scan);

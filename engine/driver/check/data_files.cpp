// The check of CSV files, header names and the words of layout items.
#include "engine/driver/check/data_files.h"

#include <cstdio>
#include <string>

#include "engine/driver/check/findings.h"
#include "engine/driver/check/records.h"
#include "engine/driver/check/sections.h"
#include "engine/driver/csv_job.h"
#include "engine/driver/reader_state.h"
#include "engine/io/diagnostics.h"
#include "engine/layout/item_words.h"
#include "texts.h"

namespace check {

namespace {

// Reports at the label format line (from 1) that an item came from.
void report_at_layout_line(int source_line, const std::string& text) {
  const char* file = "";
  int32_t line = 0;
  // Layout lines count from 1 and stored positions from 0, hence the less one. A line without a
  // stored position is reported at the place being checked now, so the finding is not lost.
  if (!stored_position(source_line - 1, &file, &line)) {
    report_here(text);
    return;
  }
  report(file, line, text);
}

// The field group as written: [NAME].
std::string bracketed(const char* name) {
  std::string group("[");
  group += name;
  group += ']';
  return group;
}

// "field [NAME]".
std::string field_group(const char* name) {
  return std::string("field ") + bracketed(name);
}

std::string fault_text(const CsvProblem& p) {
  const std::string column = std::string("column ") + number(p.column) + ": ";
  switch (p.fault) {
    case CsvFault::kUnclosedQuote:
      return column + "the quoted field opened on line " + number(static_cast<long>(p.line)) +
             " is not closed at the end of the file: nothing from this row on is printed";
    case CsvFault::kTextAfterQuote:
      return column + "text after the closing quote: nothing from this row on is printed";
    case CsvFault::kNoShiftJis: {
      char code[16];
      // At least four hex digits, more when needed: U+00E9, U+1F600. Sixteen bytes have room for
      // any 32-bit value.
      std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(p.code_point));
      return column + "the character " + code + " has no Shift-JIS form: nothing is printed";
    }
    case CsvFault::kNotUtf8: {
      std::string bytes;
      // A UTF-8 sequence has at most four bytes, so no more are shown; two bytes E3 and 81 read as
      // "E3 81".
      for (int i = 0; i < p.byte_count && i < 4; ++i) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", p.bytes[i]);
        if (i > 0) bytes += ' ';
        bytes += hex;
      }
      return column + "bytes " + bytes +
             " are no UTF-8 in a file read as UTF-8: nothing from this row on is printed";
    }
    default:
      return "the file could not be read";
  }
}

}  // namespace

// Reads the file twice. The scan finds the column of each header name and the first fault; the
// second pass then checks the rows one by one with the same record checks as /PRINT_DATA uses.
// Names missing from the header are reported at their layout line, while row findings and the
// fault are reported at their row of the CSV file.
int check_csv_rows(CsvJob& job) {
  check_sheet();
  CsvScan scan;
  scan_csv(job, scan, false);
  for (int i = 0; i < item_words_state.name_count; ++i) {
    const FieldName& name = item_words_state.names[i];
    // Fields count from 1 and scan.columns from 0, so field 3 is looked up in columns[2]. The test
    // for field 1 or more comes first to keep the index from going below 0.
    if (name.field >= 1 && scan.columns[name.field - 1] >= 0) continue;
    // check_layout_words reported this name when the label format section ended; a second finding
    // here would repeat it.
    if (name.field < 1) continue;  // reported with the layout
    report_at_layout_line(name.source_line, field_group(name.name) +
                                                " is not in the header (row 1) of " + job.shown +
                                                ": nothing of the file is printed");
  }
  // The rows before a fault, as the run would print them: copy counts and barcode values, each
  // finding at its row.
  if (scan.missing == 0 && reread_csv(job, scan)) {
    CsvReader& r = csv_reader();
    // Findings take their file and line from check_place, so it is pointed at each CSV row in turn
    // and put back after the loop. Without that, later findings would name a row of the data file
    // instead of the definition line.
    const CheckPlace outer = check_place;
    bool header = job.header;
    // Anything but a row ends the loop, a fault as well as the end of the file. The fault is
    // reported below from what the scan kept.
    while (r.next() == CsvNext::kRow) {
      if (header) {
        header = false;
        continue;
      }
      // The line is the reader's row number, and the raw text stays empty because no definition
      // line stands behind the row.
      check_place = CheckPlace{job.shown, static_cast<int32_t>(r.row())};
      csv_record_fields(scan);
      check_record_fields();
    }
    check_place = outer;
  }
  if (scan.fault)
    report(job.shown, static_cast<int32_t>(scan.problem.row), fault_text(scan.problem));
  return 0;
}

// The sheet is checked whatever the data source, but the names only for /PRINT_DATA: its records
// have no header to look them up in, so an item falls back to the field number its name was given.
// CSV names are left to check_csv_rows.
int check_data_start() {
  check_sheet();
  if (reader_state.section != kSectionPrintData) return 0;
  for (int i = 0; i < item_words_state.name_count; ++i) {
    const FieldName& name = item_words_state.names[i];
    report_at_layout_line(name.source_line,
                          field_group(name.name) +
                              " is a header name: /PRINT_DATA records have no header (names "
                              "work with /PRINT_CSV=); the item shows field " +
                              number(name.field) + " of each record");
  }
  return 0;
}

// Runs when a label format section closes, before any data is seen, so it reports only what the
// layout alone shows: malformed words, and names that got no field. Whether a name exists in a
// header is known only once a CSV file is read.
void check_layout_words() {
  for (int i = 0; i < item_words_state.bad_count; ++i) {
    const BadWord& bad = item_words_state.bad[i];
    report_at_layout_line(bad.source_line, field_group(bad.text) + " is no word (" +
                                               texts::kWordDate + ", " + texts::kWordDate + "+N, " +
                                               texts::kWordDate + "-N, " + texts::kWordEraDate +
                                               ", " + texts::kWordEraDate + "+N, " +
                                               texts::kWordEraDate + "-N, " + texts::kWordSerial +
                                               "; N of 1 to 5 digits): the item shows nothing");
  }
  for (int i = 0; i < item_words_state.name_count; ++i) {
    const FieldName& name = item_words_state.names[i];
    // A field below 1 marks a name that found no free field; the others are complete as far as the
    // layout goes.
    if (name.field >= 1) continue;
    report_at_layout_line(name.source_line, std::string("no field is left for the header name ") +
                                                bracketed(name.name) +
                                                " (30 at most): the item shows nothing");
  }
}

}  // namespace check

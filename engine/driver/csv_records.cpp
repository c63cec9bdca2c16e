// The rows of a CSV file printed as data records.
#include "engine/driver/csv_records.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "engine/driver/sections.h"
#include "engine/io/abort_prompt.h"
#include "engine/io/messages.h"
#include "engine/layout/fields.h"
#include "engine/layout/item_words.h"
#include "text/textops.h"
#include "texts.h"

namespace {

// The console line of a data record, 78 bytes wide; a row shows its fields joined by commas.
constexpr size_t kEchoWidth = 78;

void show_row(const CsvReader& r) {
  char joined[kEchoWidth * 2 + 8];
  size_t at = 0;
  // The check at 80 bytes, two past the echo width, bounds the buffer: a comma lands at index 79
  // at the latest, which still leaves 83 bytes of room and one for the terminator.
  for (int i = 0; i < r.field_count() && at < kEchoWidth + 2; ++i) {
    if (i > 0) joined[at++] = ',';
    const size_t room = sizeof joined - 1 - at;
    const size_t n = r.field_length(i) < room ? r.field_length(i) : room;
    std::memcpy(joined + at, r.field(i), n);
    at += n;
  }
  joined[at] = 0;
  // A zero byte inside a field would end the text early at cut_copy, and a line end would break
  // the one-line echo.
  for (size_t i = 0; i < at; ++i) {
    if (joined[i] == 0 || joined[i] == '\n' || joined[i] == '\r') joined[i] = ' ';
  }
  char shown[kEchoWidth + 1];
  cut_copy(shown, sizeof shown, joined);
  std::snprintf(messages_state.message_text, sizeof messages_state.message_text, texts::kDataEcho,
                kEsc, shown);
  show_message(messages_state.message_text);
}

// Field numbers count from 1 and columns from 0, so field 1 is looked up in columns[0]; a name
// without a field number counts as missing too.
const char* first_missing_name(const CsvScan& scan) {
  for (int i = 0; i < item_words_state.name_count; ++i) {
    const int field = item_words_state.names[i].field;
    if (field < 1 || scan.columns[field - 1] < 0) return item_words_state.names[i].name;
  }
  return "";
}

// Each return after the scan passes through here, so that the temporary copy of a pipe is closed.
int finish(const CsvScan& scan, int result) {
  if (scan.replay_fd >= 0) ::close(scan.replay_fd);
  return result;
}

}  // namespace

int print_csv_rows(CsvJob& job) {
  CsvScan scan;
  scan_csv(job, scan, true);
  if (scan.missing > 0) {
    // Continue skips this file only: no row prints, and the run goes on.
    const int answer = report_errorf(texts::kCsvMissingName, job.shown, first_missing_name(scan));
    return finish(scan, answer == kEndRun ? kEndRun : kGoOn);
  }
  // Rows from a faulty one on are never printed.
  int64_t stop = INT64_MAX;
  if (scan.fault) {
    char text[sizeof messages_state.message_text];
    csv_fault_text(job, scan.problem, text, sizeof text);
    if (report_error(text) == kEndRun) return finish(scan, kEndRun);
    // With a fault at row 5 and the answer Continue, the loop below still takes rows 1 to 4.
    stop = scan.problem.row;
  }
  // Comes before start_print_data, so that a failed second read leaves no section open.
  if (!reread_csv(job, scan)) {
    CsvProblem problem;
    problem.fault = CsvFault::kReadFailed;
    problem.row = 1;
    char text[sizeof messages_state.message_text];
    csv_fault_text(job, problem, text, sizeof text);
    return finish(scan, report_error(text) == kEndRun ? kEndRun : kGoOn);
  }
  if (start_print_data(job.file_index) == kEndRun) return finish(scan, kEndRun);
  CsvReader& r = csv_reader();
  bool header = job.header;
  while (r.next() == CsvNext::kRow && r.row() < stop) {
    if (header) {
      header = false;
      continue;
    }
    if (messages_state.messages_off == 0) show_row(r);
    // The fields must be filled from the current row before record_ready takes them as a record.
    csv_record_fields(scan);
    fields_state.record_ready();
  }
  return finish(scan, close_section());
}

// The hooks of a printing run.
#include "engine/driver/print_sink.h"

#include "engine/driver/csv_records.h"
#include "engine/driver/sections.h"
#include "engine/driver/symbols_ahead_reader.h"
#include "engine/io/messages.h"
#include "engine/print/page/symbol_faults.h"
#include "engine/script/commands.h"

namespace {

// Lines as an editor numbers them, so that a symbol left out is reported at its record's line.
void count_line(const char* file, const char* piece, int got, LineCount& count) {
  if (!count.continued) count.current = count.next;
  const bool ends = got > 0 && piece[got - 1] == '\n';
  count.continued = !ends && got >= kReadSize - 1;
  if (ends) count.next = count.current + 1;
  note_record_place(file, count.current);
  read_symbols_ahead(file);
}

int run_script(char* line, TextReader& file) {
  return run_script_line(line, file, false);
}

constexpr ReadSink kPrintSink = {
    .line_read = count_line,
    .line_done = nullptr,
    .file_done = nullptr,
    .section_line = handle_section_line,
    .script_line = run_script,
    .open_message_job = open_print_job,
    .open_echo = open_echo_port,
    .start_records = begin_print_job,
    .print_file = send_print_file,
    .csv_rows = print_csv_rows,
    .finding = nullptr,
    .answer = nullptr,
};

}  // namespace

const ReadSink& print_sink() {
  return kPrintSink;
}

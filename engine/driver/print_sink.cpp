// The hooks of a printing run.
#include "engine/driver/print_sink.h"

#include "engine/driver/csv_records.h"
#include "engine/driver/sections.h"
#include "engine/io/messages.h"
#include "engine/script/commands.h"

namespace {

int run_script(char* line, TextReader& file) {
  return run_script_line(line, file, false);
}

constexpr ReadSink kPrintSink = {
    .line_read = nullptr,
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

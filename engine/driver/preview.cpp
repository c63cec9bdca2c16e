// The preview run: the reader is served by hooks that compile the definition sections and print
// the records as a run does, and that run nothing else: of the script only SET acts (records read
// the variables as a run reads them), echo sections and the listing show nothing, and an error is
// answered Continue, as the check answers it. The print port is the pipe of kPreviewStream.
#include "engine/driver/preview.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/common.h"
#include "engine/driver/csv_records.h"
#include "engine/driver/reader.h"
#include "engine/driver/sections.h"
#include "engine/driver/startup.h"
#include "engine/io/messages.h"
#include "engine/layout/printer_codes.h"
#include "engine/print/output/codes.h"
#include "engine/print/output/row.h"
#include "engine/script/commands.h"
#include "platform/file_names.h"
#include "shared/launch.h"
#include "text/textops.h"

namespace {

// Lines one preview reads at most: more than any job needs, so a read that goes on past them is
// a loop with no end (includes that include each other over and over).
constexpr long kLineBudget = 1000000;
constexpr int kLineBudgetStatus = 3;  // the exit status of a preview stopped at its budget
constexpr int kErrorMetStatus = 4;    // read to its end, past an error that a run would ask about

std::vector<std::string> files_read;  // the paths of the files the read opened, in order
std::string last_name;                // the name the last line was read from, as the reader has it
long lines_read = 0;

void write_all(int fd, const std::string& text);
void write_files_read();

void note_path(const std::string& path) {
  if (std::find(files_read.begin(), files_read.end(), path) == files_read.end())
    files_read.push_back(path);
}

void note_file(const char* file, const char*, int, LineCount&) {
  if (++lines_read > kLineBudget) {
    // What was printed so far is kept; the server reports the budget.
    finish_printing();
    write_files_read();
    _exit(kLineBudgetStatus);
  }
  if (last_name == file) return;  // most lines come from the file of the line before
  last_name = file;
  note_path(resolve_dos_name(file));
}

// Sections compile and records print; an /ECHO section's lines go nowhere.
int section_line(char* line) {
  if (reader_state.section == kSectionEcho) return kGoOn;
  return handle_section_line(line);
}

int script_line(char* line, TextReader&) {
  if (script_command(line) != kCommandSet) return kGoOn;
  static TextReader none;
  run_script_line(line, none, false);
  return kGoOn;
}

int no_echo() {
  return kGoOn;
}

// The records begin as in a run, except that a counter file (保存=) is neither opened, locked nor
// made: serial numbers count from 開始=.
int start_records() {
  if (open_print_job() == kEndRun) return kEndRun;
  send_printer_code(kCodeStart);
  send_printer_code(kCodeLinePitch);
  return kGoOn;
}

// A run would stop at an error to ask the operator; the preview goes on as Continue would and
// says so in its status.
bool error_met = false;

int go_on(const char*) {
  error_met = true;
  return kGoOn;
}

// The rows of a CSV file print as in a run; the file is one of those the server watches.
int csv_rows(CsvJob& job) {
  if (std::strcmp(job.name, "-") != 0) note_path(job.shown);
  return print_csv_rows(job);
}

constexpr ReadSink kPreviewSink = {
    .line_read = note_file,
    .line_done = nullptr,
    .file_done = nullptr,
    .section_line = section_line,
    .script_line = script_line,
    .open_message_job = open_print_job,
    .open_echo = no_echo,
    .start_records = start_records,
    .print_file = send_print_file,
    .csv_rows = csv_rows,
    .finding = nullptr,
    .answer = go_on,
};

void write_all(int fd, const std::string& text) {
  const char* p = text.data();
  size_t left = text.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n <= 0) return;
    p += n;
    left -= static_cast<size_t>(n);
  }
}

void write_files_read() {
  std::string names;
  for (const std::string& name : files_read) names += name + '\n';
  write_all(kPreviewFiles, names);
}

}  // namespace

bool is_preview_command(int argc, char** argv) {
  return argc >= 3 && argv[1] != nullptr && argv[2] != nullptr &&
         std::strcmp(argv[1], kLaunchMarker) == 0 && std::strcmp(argv[2], kPreviewOption) == 0;
}

int run_preview(const char* file) {
  if (file == nullptr || file[0] == 0) return 2;
  // A write into any file would kill this run (SIGXFSZ) before a byte of it landed: the preview
  // writes into its pipes alone.
  const struct rlimit no_file_size = {0, 0};
  if (setrlimit(RLIMIT_FSIZE, &no_file_size) != 0) return 2;
  if (reserve_work_buffers() == kEndRun) return 2;
  reset_engine_state();
  install_read_sink(kPreviewSink);
  messages_state.messages_off = 1;  // no listing, no progress, no colours
  messages_state.ports_fixed = 1;
  messages_state.print_capture = kPreviewStream + 1;
  files_read.clear();
  last_name.clear();
  lines_read = 0;
  error_met = false;
  cut_copy(startup_state.pfl[0], kNameSize, file);
  const int status = run_definition_files();
  finish_printing();
  write_files_read();
  reset_engine_state();
  return status == kEndRun ? 1 : error_met ? kErrorMetStatus : 0;
}

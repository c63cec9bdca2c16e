// A whole definition file read in-process: the input is written to a file and read as the
// engine reads its files, with messages off (on for a file starting with #), the error port on NUL
// and no keyboard, and then checked as mok --check checks it. Programs that a script would run are
// not started. A script may loop for ever by design (a GOTO back); past a bound on the lines read,
// every line reads as EXIT, so that each input ends.
#include <cstdio>
#include <initializer_list>

#include "engine/driver/check.h"
#include "engine/driver/reader.h"
#include "engine/io/messages.h"
#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/memory/page_sets.h"
#include "engine/print/output/codes.h"
#include "engine/print/output/row.h"
#include "engine/print/output/text_lines.h"
#include "engine/script/variables.h"
#include "platform/shell.h"
#include "tests/fuzz/fuzz_setup.h"

// Stands in for the command interpreter: a fuzzed script must not run programs.
int run_command_line(const char* text) {
  return text[0] == 0 ? -1 : 0;
}

namespace {

constexpr int kLineBound = 1000;
int lines_read = 0;

}  // namespace

// The reader's call of substitute_variables comes here (linked with --wrap).
extern "C" void __real__Z20substitute_variablesPc(char* line);
extern "C" void __wrap__Z20substitute_variablesPc(char* line) {
  if (++lines_read > kLineBound) {
    std::strcpy(line, "EXIT\n");
    return;
  }
  __real__Z20substitute_variablesPc(line);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  static const char kName[] = "FUZZ.DEF";
  FILE* file = std::fopen(kName, "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  reset_engine_state();
  lines_read = 0;
  // A file that starts with '#' runs with messages on: the listing and the start prompt (which the
  // end of input declines) are shown.
  messages_state.messages_off = size > 0 && data[0] == '#' ? 0 : 1;
  std::strcpy(messages_state.error_port_name, "NUL");
  std::strcpy(messages_state.print_port_name, "NUL");
  std::strcpy(messages_state.echo_port_name, "NUL");
  read_definition_file(kName, 0);
  fuzz::check_terminated(variables_state.eb[0], kVariableCount, kVariableSize);
  for (int i = 0; i < kLabelCount; ++i)
    fuzz::check_terminated(labels_state.lb[i].name, 1, sizeof labels_state.lb[i].name);
  fuzz::check_terminated(prn_data[0], kFieldCount, kFieldSize);
  fuzz::check_terminated(startup_state.pfl[0], kFileListSize, kNameSize);
  for (const char* name :
       {page_format_state.header_name, messages_state.print_port_name,
        messages_state.error_port_name, messages_state.echo_port_name, labels_state.alternate_label,
        labels_state.start_label, reader_state.print_file_name}) {
    fuzz::check_terminated(name, 1, 81);
  }
  select_page_set(1);
  fuzz::check_terminated(label_format_state.label_def[0], kLabelDefLines, kLineSize);
  select_page_set(0);
  finish_printing();
  close_echo_port();
  messages_state.print_port.close();
  messages_state.echo_port.close();
  // The check of the same file: every finding's text is made and written (to the console, which
  // the fuzz set-up discards), and the state a check leaves is that of a new run.
  lines_read = 0;
  char name[sizeof kName];
  std::strcpy(name, kName);
  char* names[] = {name};
  const int status = run_check(1, names);
  if (status < 0 || status > 2) __builtin_trap();
  return 0;
}

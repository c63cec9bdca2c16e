// One engine run: the work buffers, the defaults, the launch marker, the definition files, and
// the end of the run; or, for the check command, a check run.
#include "engine/driver/engine_run.h"

#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/driver/arguments.h"
#include "engine/driver/check.h"
#include "engine/driver/handoff.h"
#include "engine/driver/preview.h"
#include "engine/driver/print_sink.h"
#include "engine/driver/reader.h"
#include "engine/driver/run_state.h"
#include "engine/driver/serial_section.h"
#include "engine/driver/startup.h"
#include "engine/io/messages.h"
#include "engine/memory/page_sets.h"
#include "engine/print/output/row.h"
#include "engine/print/page/symbol_faults.h"
#include "platform/console.h"
#include "shared/launch.h"
#include "texts.h"

namespace {

void show_closing_message() {
  std::snprintf(messages_state.message_text, sizeof messages_state.message_text, texts::kFinished,
                kEsc, kBel);
  show_message(messages_state.message_text);
}

// Start-up and the reading of the definition files; the run status.
int run_engine(int argc, char** argv) {
  if (reserve_work_buffers() == kEndRun) return kGoOn;
  reset_run_state();
  install_defaults();
  if (argc < 2 || argv[1] == nullptr || std::strcmp(argv[1], kLaunchMarker) != 0) {
    console_puts(texts::kNotFromLauncher);
    return kGoOn;
  }
  if (argc == 2) {
    show_usage();
    return kGoOn;
  }
  // Files left out of the list are no success, whether the run goes on without them or not.
  if (parse_arguments(argc, argv, 2, 0) == kEndRun)
    return startup_state.files_dropped ? kEndRun : kGoOn;
  load_label_table();
  int status = run_definition_files();
  if (status != kGoOn) return status;
  // Output lost on the way ends the run as a failure, without the closing message. The job is
  // closed first, so that a failure at its close is known; a job on the console sends its end code
  // after the message.
  close_echo_port_checked();
  console_flush();
  const bool failed = startup_state.files_dropped;
  if (print_port_on_console()) {
    if (failed || output_lost() || console_output_failed()) return kEndRun;
    show_closing_message();
    finish_printing();
    return kGoOn;
  }
  finish_printing();
  console_flush();
  if (failed || output_lost() || console_output_failed()) return kEndRun;
  show_closing_message();
  return kGoOn;
}

}  // namespace

int engine_main(int argc, char** argv) {
  wire_engine();
  install_read_sink(print_sink());
  console_init();
  if (!find_run_today()) return 1;
  if (is_check_command(argc, argv)) return run_check(argc - 3, argv + 3);
  if (is_preview_command(argc, argv)) return run_preview(argc == 4 ? argv[3] : nullptr);
  int status = run_engine(argc, argv);
  // The counter file keeps what the rows printed, after a failed run too.
  if (save_serial_counter() == kEndRun) status = kEndRun;
  finish_printing();
  release_page_sets();
  console_flush_all();
  if (console_output_failed()) {
    // Console output was lost (full, closed or a broken pipe): no success, and said where it
    // can still be seen.
    std::snprintf(messages_state.message_text, sizeof messages_state.message_text,
                  texts::kPortWriteFailed, "CON");
    console_error_line(messages_state.message_text);
    status = kEndRun;
  }
  if (status == kEndRun) write_error_handoff();
  close_echo_port();
  messages_state.print_port.close();
  messages_state.echo_port.close();
  console_flush();
  // A label printed without a symbol it should hold is no success.
  return status == kEndRun || symbols_left_out() ? 1 : 0;
}

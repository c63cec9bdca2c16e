// The reader state shared by the driver's modules.
#include "engine/driver/reader_state.h"

#include <cassert>

#include "engine/script/labels.h"

ReaderState reader_state;

off_t handoff_position() {
  return reader_state.read_depth > 1 ? reader_state.outer_position : labels_state.line_position;
}

void install_read_sink(const ReadSink& sink) {
  // The observers may be left out; every hook that acts for the reader must be there.
  assert(sink.section_line != nullptr && sink.script_line != nullptr);
  assert(sink.open_message_job != nullptr && sink.open_echo != nullptr);
  assert(sink.start_records != nullptr && sink.print_file != nullptr);
  reader_state.sink = &sink;
  set_problem_handler(sink.finding);
  set_error_answer(sink.answer);
}

void reset_reader_state() {
  reset_labels_state();
  reader_state.section = kSectionNone;
  reader_state.print_file_name[0] = 0;
  reader_state.read_depth = 0;
  reader_state.outer_position = 0;
}

// The problem sink: the place of the line being read and the handler of a check run.
#include "engine/io/diagnostics.h"

#include <cstring>

DiagnosticsState diagnostics_state;

namespace {

void copy_name(char* dst, const char* src) {
  // dst must hold kNameSize bytes. A longer name is cut to kNameSize - 1, and a null one becomes
  // empty.
  size_t n = src != nullptr ? strnlen(src, kNameSize - 1) : 0;
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = 0;
}

}  // namespace

void reset_diagnostics_state() {
  diagnostics_state = DiagnosticsState{};
}

void set_problem_handler(ProblemHandler h) {
  reset_diagnostics_state();
  diagnostics_state.handler = h;
  diagnostics_state.diagnostics_enabled = h != nullptr;
}

void note_position(const char* file, int32_t line) {
  if (!diagnostics_state.diagnostics_enabled) return;
  // A caller may pass current.file itself; copying it onto itself would overlap, which memcpy does
  // not allow.
  if (file != diagnostics_state.current.file) copy_name(diagnostics_state.current.file, file);
  diagnostics_state.current.line = line;
}

void note_stored_line(int index) {
  if (!diagnostics_state.diagnostics_enabled || index < 0 || index >= kStoredLines) return;
  // The whole place is copied, so later note_position calls leave it unchanged.
  diagnostics_state.stored[index] = diagnostics_state.current;
}

bool stored_position(int index, const char** file, int32_t* line) {
  if (index < 0 || index >= kStoredLines || diagnostics_state.stored[index].line == 0) return false;
  *file = diagnostics_state.stored[index].file;
  *line = diagnostics_state.stored[index].line;
  return true;
}

void report_problem(Problem problem, const char* detail, int32_t number) {
  if (diagnostics_state.handler == nullptr) return;
  diagnostics_state.handler(diagnostics_state.current.file, diagnostics_state.current.line, problem,
                            detail != nullptr ? detail : "", number);
}

void report_stored_problem(int index, Problem problem, const char* detail, int32_t number) {
  if (diagnostics_state.handler == nullptr) return;
  // An index outside the table falls back to the line being read.
  const Place& at = (index >= 0 && index < kStoredLines) ? diagnostics_state.stored[index]
                                                         : diagnostics_state.current;
  diagnostics_state.handler(at.file, at.line, problem, detail != nullptr ? detail : "", number);
}

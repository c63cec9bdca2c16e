// The problem sink: the place of the line being read and the handler of a check run.
#include "engine/io/diagnostics.h"

#include <cstring>

bool diagnostics_enabled = false;

namespace {

constexpr int kNameSize = 81;  // file names of up to 80 bytes
constexpr int kStoredLines = 150;

struct Place {
  char file[kNameSize];
  int32_t line;
};

ProblemHandler handler = nullptr;
Place current{};
Place stored[kStoredLines];

void copy_name(char* dst, const char* src) {
  size_t n = src != nullptr ? strnlen(src, kNameSize - 1) : 0;
  if (n > 0) std::memcpy(dst, src, n);
  dst[n] = 0;
}

}  // namespace

void set_problem_handler(ProblemHandler h) {
  handler = h;
  diagnostics_enabled = h != nullptr;
  current = Place{};
  std::memset(stored, 0, sizeof stored);
}

void note_position(const char* file, int32_t line) {
  if (!diagnostics_enabled) return;
  if (file != current.file) copy_name(current.file, file);
  current.line = line;
}

void note_stored_line(int index) {
  if (!diagnostics_enabled || index < 0 || index >= kStoredLines) return;
  stored[index] = current;
}

bool stored_position(int index, const char** file, int32_t* line) {
  if (index < 0 || index >= kStoredLines || stored[index].line == 0) return false;
  *file = stored[index].file;
  *line = stored[index].line;
  return true;
}

void report_problem(Problem problem, const char* detail, int32_t number) {
  if (handler == nullptr) return;
  handler(current.file, current.line, problem, detail != nullptr ? detail : "", number);
}

void report_stored_problem(int index, Problem problem, const char* detail, int32_t number) {
  if (handler == nullptr) return;
  const Place& at = (index >= 0 && index < kStoredLines) ? stored[index] : current;
  handler(at.file, at.line, problem, detail != nullptr ? detail : "", number);
}

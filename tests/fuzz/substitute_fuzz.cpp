// substitute_variables on a line as the reader gives it, after variables set from the input.
// Input: texts separated by NUL bytes; all but the last are SET texts, the last is the line.
#include <algorithm>

#include "engine/script/variables.h"
#include "tests/fuzz/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  reset_engine_state();
  const char* text = reinterpret_cast<const char*>(data);
  size_t start = 0;
  for (;;) {
    const void* nul = std::memchr(text + start, 0, size - start);
    if (nul == nullptr) break;
    size_t end = static_cast<size_t>(static_cast<const char*>(nul) - text);
    char assignment[256];
    size_t n = std::min<size_t>(end - start, 255);
    std::memcpy(assignment, text + start, n);
    assignment[n] = 0;
    set_variable(assignment);
    start = end + 1;
  }
  char line[256];
  size_t n = std::min<size_t>(size - start, 255);
  std::memcpy(line, text + start, n);
  line[n] = 0;
  substitute_variables(line);
  fuzz::check_terminated(variables_state.eb[0], kVariableCount, kVariableSize);
  return 0;
}

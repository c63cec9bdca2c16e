// The resume side of a hand-off on any file contents: the saved label table and the saved
// variables. Input: the label table file, a NUL byte, then the variables file.
#include <sys/stat.h>

#include <cstdio>

#include "engine/driver/handoff.h"
#include "engine/io/messages.h"
#include "shared/launch.h"
#include "tests/fuzz/fuzz_setup.h"

namespace {

void write_file(const char* name, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(name, "wb");
  if (file == nullptr) return;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  chmod(name, 0600);  // hand-off files are read only when private
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  reset_engine_state();
  messages_state.messages_off = 1;
  std::strcpy(messages_state.error_port_name, "NUL");
  const void* nul = std::memchr(data, 0, size);
  size_t split = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - data) : size;
  write_file(kHandoffLabels, data, split);
  if (split < size) write_file(kHandoffEnv, data + split + 1, size - split - 1);
  load_label_table();
  replay_saved_variables();
  std::remove(kHandoffLabels);
  std::remove(kHandoffEnv);
  return 0;
}

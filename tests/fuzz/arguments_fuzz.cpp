// parse_arguments on any words, as the launcher splits a command line at blanks.
// Input: one byte for the first word to look at and the next file slot, then the line.
#include <vector>

#include "engine/driver/arguments.h"
#include "engine/io/messages.h"
#include "tests/fuzz/fuzz_setup.h"
#include "text/textops.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  if (size < 1) return 0;
  reset_engine_state();
  messages_state.messages_off = 1;
  std::strcpy(messages_state.error_port_name, "NUL");
  std::vector<char> line(data + 1, data + size);
  line.push_back(0);
  char* words[64];
  int count = split_words(line.data(), words, 64);
  parse_arguments(count, words, data[0] & 3, (data[0] >> 2) % 12);
  return 0;
}

// The console in a UTF-8 locale: Shift-JIS output of any bytes, written in pieces, converted for
// the terminal, and keys of any bytes converted back. Input: one byte for the size of the pieces,
// two for the length of the output, the output, then the keys.
#include <algorithm>

#include "platform/console.h"
#include "tests/fuzz/fuzz_setup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("LC_ALL", "C.UTF-8", 1);
  fuzz::setup_process();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  size_t piece = 1 + data[0] % 8;
  size_t output = std::min<size_t>(static_cast<uint16_t>(fuzz::take16(data, size, 1)), size - 3);
  const char* text = reinterpret_cast<const char*>(data + 3);
  int keys[2];
  if (pipe(keys) != 0) return 0;
  ssize_t written = write(keys[1], text + output, size - 3 - output);
  (void)written;
  close(keys[1]);
  dup2(keys[0], 0);
  close(keys[0]);
  reset_console_state();
  console_init();
  for (size_t at = 0; at < output; at += piece)
    console_write(text + at, std::min(piece, output - at));
  while (keyboard_read_key() >= 0) {
  }
  console_flush_all();
  return 0;
}

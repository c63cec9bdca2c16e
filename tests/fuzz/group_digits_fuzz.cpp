// group_digits on any text in a buffer of any room it fits.
// Input: one byte for the spare room, then the text.
#include <memory>

#include "engine/print/page/compose.h"
#include "engine/print/page/digit_grouping.h"
#include "engine/print/page/page_image.h"
#include "tests/fuzz/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  if (size < 1) return 0;
  size_t length = size - 1;
  size_t room = length + 1 + data[0] % 16;
  std::unique_ptr<char[]> text(new char[room]);
  std::memcpy(text.get(), data + 1, length);
  text[length] = 0;
  group_digits(text.get(), static_cast<int>(room));
  return 0;
}

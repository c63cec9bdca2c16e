// The text operations on a text held in a buffer of exactly its size, so that a read past the
// terminator shows. Input: one byte choosing the operation and its parameters, then the text.
#include <memory>

#include "tests/fuzz/fuzz_setup.h"
#include "text/textops.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  if (size < 2) return 0;
  uint8_t choice = data[0];
  uint8_t parameter = data[1];
  size_t length = size - 2;
  std::unique_ptr<char[]> text(new char[length + 1]);
  std::memcpy(text.get(), data + 2, length);
  text[length] = 0;
  switch (choice % 7) {
    case 0:
      trim_line(text.get(), static_cast<int>(parameter % (length + 1)), (choice & 8) != 0);
      break;
    case 1: {
      char* words[16];
      split_words(text.get(), words, parameter % 17);
      break;
    }
    case 2:
      upper_first_word(text.get());
      break;
    case 3:
      upper_string(text.get());
      break;
    case 4: {
      size_t split = parameter % (length + 1);
      std::unique_ptr<char[]> pattern(new char[split + 1]);
      std::memcpy(pattern.get(), text.get(), split);
      pattern[split] = 0;
      text_position(pattern.get(), text.get() + split);
      break;
    }
    case 5: {
      size_t room = parameter;
      std::unique_ptr<char[]> copy(new char[room == 0 ? 1 : room]);
      cut_copy(copy.get(), room, text.get());
      break;
    }
    case 6:
      cut_text(text.get(), parameter % (length + 1));
      break;
  }
  return 0;
}

// The launcher's reading of a hand-off file and its split of the engine command line.
// Input: one byte whose low bit asks for the whole re-invocation line, then the file's bytes.
#include <fcntl.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "launcher/handoff_read.h"
#include "platform/textstream.h"
#include "shared/launch.h"
#include "tests/fuzz/fuzz_setup.h"
#include "text/decimal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  if (size < 1) return 0;
  unlink(kHandoffRestart);
  int fd = open(kHandoffRestart, O_WRONLY | O_CREAT | O_EXCL, 0600);
  if (fd < 0) return 0;
  if (size > 1 && write(fd, data + 1, size - 1) != static_cast<ssize_t>(size - 1)) abort();
  close(fd);
  TextReader reader;
  if (!reader.open_owned(kHandoffRestart)) abort();  // this user's own private file
  std::string line;
  if (!read_first_line(reader, line, (data[0] & 1) != 0)) return 0;
  if (line.size() > 4096 + 255) abort();
  if (!line.empty() && (line.back() == '\n' || line.back() == '\r')) abort();
  std::vector<std::string> words = split_words(line);
  size_t bytes = 0;
  for (const std::string& word : words) {
    if (word.empty()) abort();
    for (char c : word) {
      if (static_cast<unsigned char>(c) <= 0x20) abort();  // no blank inside a word
    }
    bytes += word.size();
  }
  if (bytes > line.size()) abort();
  if (!words.empty()) names_engine(words[0]);
  decimal32(line.c_str());
  return 0;
}

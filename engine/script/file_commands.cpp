// The script commands that show the contents of a file: TYPE.
#include "engine/script/file_commands.h"

#include <cstdint>
#include <cstring>

#include "engine/common.h"
#include "engine/io/messages.h"
#include "engine/io/unconverted.h"
#include "engine/script/report.h"
#include "engine/script/script_line.h"
#include "platform/textstream.h"
#include "text/decimal.h"
#include "text/textops.h"
#include "texts.h"

// Shows part of a text file on the echo port. The two optional words become bounds, each a line
// number or a label; one loop then reads the file, switches printing on at the start bound and
// leaves at the end bound. The port is opened before the file, so the early returns after that
// close it first.
int type_file(int count, char** words) {
  for (int i = 0; i < count && i < kUpperWords; ++i) upper_first_word(words[i]);
  if (open_echo_port() == kEndRun) return kEndRun;

  const char* name = count > 1 ? words[1] : "";
  TextReader file;
  if (!file.open_text(name)) {
    close_echo_port();
    return report_with_text(texts::kTypeOpenFailed, name);
  }

  struct Bound {
    bool label = false;
    int16_t number = 0;
    const char* text = nullptr;
    size_t length = 0;
  };
  Bound bounds[2];
  for (int b = 0; b < 2; ++b) {
    if (2 + b >= count) continue;
    const char* word = words[2 + b];
    if (word[0] == ':') {
      bounds[b].label = true;
      bounds[b].text = word;
      bounds[b].length = std::strlen(word);
    } else {
      bounds[b].number = decimal16(word);
    }
  }
  const Bound& start = bounds[0];
  const Bound& end = bounds[1];

  char line[kReadSize];
  int32_t n = 0;
  bool printing = false;
  while (file.read_line(line, sizeof line) > 0) {
    ++n;
    if (report_unconverted(file, name) == kEndRun) {
      close_echo_port();
      return kEndRun;
    }
    if (line[0] == ':') upper_first_word(line);
    bool print = false;
    if (!printing && !start.label && start.number >= 0 && n >= start.number) {
      printing = true;
      print = true;
    } else {
      if (!end.label && end.number > 0 && n > end.number) break;
      if (start.label && !printing && std::strncmp(line, start.text, start.length) == 0) {
        printing = true;
      } else if (end.label && std::strncmp(line, end.text, end.length) == 0) {
        break;
      } else {
        print = printing;
      }
    }
    if (print && messages_state.echo_port.is_open()) messages_state.echo_port.printf("%s", line);
  }
  file.close();
  return close_echo_port_checked();
}

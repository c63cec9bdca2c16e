// Keyboard commands (PAUSE, INKEY, INPUT), typed lines, and the display of text files (TYPE).
#include "engine/script/keyboard.h"

#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/io/keys.h"
#include "engine/io/messages.h"
#include "engine/io/unconverted.h"
#include "engine/script/commands.h"
#include "engine/script/report.h"
#include "engine/script/variables.h"
#include "platform/console.h"
#include "platform/longname.h"
#include "platform/textstream.h"
#include "text/decimal.h"
#include "text/textops.h"
#include "texts.h"

namespace {

// Handles what the user types and what is shown on the echo port. keyboard_command picks the port,
// shows the prompt, closes the port and only then waits, through read_key for one key or read_line
// for a whole line; store_key passes the result on as script variables. type_file uses the same
// port to list part of a text file between two bounds. A failing port or the end of input gives
// kEndRun.
constexpr char kBackspace = 8;
constexpr int kCtrlC = 3;
constexpr int kDelete = 127;

struct KeyName {
  int code;
  const char* name;
};
constexpr KeyName kKeyNames[] = {
    {8, "BS"}, {9, "TAB"}, {27, "ESC"}, {32, "SPC"}, {13, "CR"},
};

void echo_byte(char c) {
  console_write(&c, 1);
}

// True when position n of text (n bytes long) is the second byte of a double-byte character.
bool at_second_byte(const char* text, int n) {
  // Walks from the start because a second byte can look like a single one. With a lead byte at
  // index 2 and n = 3, i goes from 2 to 4, past n.
  int i = 0;
  while (i < n) i += is_lead_byte(static_cast<unsigned char>(text[i])) ? 2 : 1;
  return i > n;
}

// Code 65 gives KEY_CODE=65 and KEY_CHAR=A, code 13 gives KEY_CHAR=CR. Code 0 ends the text right
// after KEY_CHAR=.
void store_key(int k) {
  char text[32];
  std::snprintf(text, sizeof text, "KEY_CODE=%d", k);
  set_variable(text);
  const char* name = nullptr;
  for (const KeyName& key : kKeyNames) {
    if (key.code == k) name = key.name;
  }
  if (name != nullptr) {
    std::snprintf(text, sizeof text, "KEY_CHAR=%s", name);
  } else {
    std::snprintf(text, sizeof text, "KEY_CHAR=%c", static_cast<char>(k));
  }
  set_variable(text);
}

}  // namespace

int keyboard_command(KeyboardCommand command, int count, char** words, char* line_copy) {
  std::snprintf(messages_state.echo_port_name, sizeof messages_state.echo_port_name, "%s",
                kConsolePort);
  for (int i = 1; i < count; ++i) {
    if (std::strcmp(words[i], ">") != 0) continue;
    if (i + 1 >= count) return kEndRun;
    // The distance between the words is also the offset in line_copy: INKEY Go > OUT is cut at 9,
    // which takes the port part off the prompt.
    line_copy[words[i] - words[0]] = 0;
    store_name(messages_state.echo_port_name, sizeof messages_state.echo_port_name, words[i + 1]);
    break;
  }
  if (open_echo_port() == kEndRun) return kEndRun;

  if (count > 1) {
    if (messages_state.echo_port.is_open()) {
      if (commands_state.echo_indent > 0) {
        messages_state.echo_port.printf("\r%c[%dC", kEsc, commands_state.echo_indent);
      } else {
        messages_state.echo_port.printf("\r%c[K", kEsc);
      }
    }
    size_t word_length = std::strlen(words[0]);
    // The blank after the command word becomes a return. PAUSE and INKEY print from it and end the
    // line; INPUT prints from the byte after it without a newline, so that typing follows the
    // prompt.
    line_copy[word_length] = '\r';
    set_color(commands_state.default_color, commands_state.default_attr);
    if (messages_state.echo_port.is_open()) {
      if (command == kInput) {
        messages_state.echo_port.printf("%s", line_copy + word_length + 1);
      } else {
        messages_state.echo_port.printf("%s\n", line_copy + word_length);
      }
    }
  }
  // Closed before waiting, so a failed write ends the run instead of asking for a key first.
  if (close_echo_port_checked() == kEndRun) return kEndRun;

  int k = 0;
  if (command == kInput) {
    char typed[kReadSize];
    k = read_line(typed, sizeof typed);
    if (k < 0) return kEndRun;
    char text[kReadSize + 16];
    std::snprintf(text, sizeof text, "KEY_STR=%s", typed);
    upper_first_word(text);
    set_variable(text);
  } else {
    k = read_key();
    if (k < 0) return kEndRun;
    if (command == kPause) return kGoOn;
    // Taken as unsigned so that bytes from 0x80 up give codes 128 to 255. A typed a is stored as
    // 65.
    k = static_cast<unsigned char>(upper_ascii(static_cast<char>(k)));
  }
  store_key(k);
  return kGoOn;
}

int read_line(char* buffer, int size) {
  if (size < 1) return -1;
  const int room = size - 1;
  const bool terminal = isatty(STDIN_FILENO) != 0;
  int n = 0;  // bytes typed so far; those past the room are shown but not kept
  int k = 0;
  for (;;) {
    k = read_key();
    if (k < 0) {
      buffer[n < room ? n : room] = 0;
      return -1;
    }
    if (terminal) {
      // The backspace key of a terminal sends DEL; Ctrl-C breaks off the run as the console does.
      if (k == kDelete) k = kBackspace;
      if (k == kCtrlC) {
        console_puts("^C\n");
        buffer[n < room ? n : room] = 0;
        return -1;
      }
    }
    char c = static_cast<char>(k);
    echo_byte(c);
    if (c == kBackspace) {
      // A backspace with nothing typed ends the input with code 8, so the caller can tell it from
      // an empty line.
      if (n == 0) {
        buffer[0] = 0;
        return kBackspace;
      }
      // n also counts bytes past the room: with room 3 and 5 bytes typed, two backspaces bring n
      // to 3 and leave the kept bytes untouched.
      --n;
      console_printf(" %c", kBackspace);
      continue;
    }
    if (k < 0x20) break;
    if (n < room) buffer[n] = c;
    ++n;
  }
  if (n > room) {
    // Cut at the room, dropping a double-byte character that the cut would split.
    n = at_second_byte(buffer, room) ? room - 1 : room;
  }
  buffer[n] = 0;
  return k;
}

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
    // The bound labels were upper-cased above, so label lines must be too. The compare is by
    // prefix: the bound :A also matches :AB.
    if (line[0] == ':') upper_first_word(line);
    bool print = false;
    if (!printing && !start.label && start.number >= 0 && n >= start.number) {
      printing = true;
      print = true;
    } else {
      if (!end.label && end.number > 0 && n > end.number) break;
      // The line that matches the start label is not shown itself. An end label met before the
      // start label ends the loop with nothing shown.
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

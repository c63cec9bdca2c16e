// What the keyboard commands (PAUSE, INKEY, INPUT) wait for: a key or a typed line.
#include "engine/script/keyboard.h"

#include <unistd.h>

#include <cassert>
#include <cstdio>
#include <cstring>

#include "engine/common.h"
#include "engine/io/keys.h"
#include "engine/script/variables.h"
#include "platform/console.h"
#include "text/textops.h"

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

int wait_for_keys(KeyboardCommand command) {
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
    k = static_cast<unsigned char>(upper_ascii(static_cast<char>(k)));
  }
  store_key(k);
  return kGoOn;
}

int read_line(char* buffer, int size) {
  assert(buffer != nullptr);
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
      if (n == 0) {
        buffer[0] = 0;
        return kBackspace;
      }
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

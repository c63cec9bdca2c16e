#include "platform/console.h"

#include <langinfo.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/charset.h"
#include "platform/format.h"

namespace {

constexpr size_t kBufferSize = 8192;
char out_buffer[kBufferSize];
size_t out_used = 0;

bool initialized = false;
OutputConverter output_converter;
InputConverter input_converter;
std::string converted;  // scratch for converted output
std::string key_queue;  // converted key bytes not yet delivered
size_t key_next = 0;
bool input_ended = false;

bool stdin_is_terminal = false;
bool saved_mode_valid = false;
struct termios saved_mode;
volatile sig_atomic_t raw_active = 0;

const int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,
                             SIGFPE, SIGILL,  SIGABRT, SIGTRAP, SIGXCPU, SIGXFSZ};

void write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;  // the console is gone; nothing else can be told
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
}

void flush_buffer() {
  write_all(1, out_buffer, out_used);
  out_used = 0;
}

void append(const char* data, size_t n) {
  if (n >= kBufferSize) {
    flush_buffer();
    write_all(1, data, n);
    return;
  }
  if (out_used + n > kBufferSize) flush_buffer();
  memcpy(out_buffer + out_used, data, n);
  out_used += n;
}

void restore_mode() {
  if (raw_active && saved_mode_valid) tcsetattr(0, TCSANOW, &saved_mode);
  raw_active = 0;
}

void on_fatal_signal(int sig) {
  if (raw_active && saved_mode_valid) tcsetattr(0, TCSANOW, &saved_mode);
  raw_active = 0;
  signal(sig, SIG_DFL);
  raise(sig);
}

void at_exit() {
  console_flush_all();
  restore_mode();
}

void install_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  atexit(at_exit);
  for (int sig : kFatalSignals) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
    struct sigaction action;
    memset(&action, 0, sizeof action);
    action.sa_handler = on_fatal_signal;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
}

// Raw keys: no line editing, no echo, no signals from the keyboard, no CR-to-LF mapping, no flow
// control. Output processing is left alone.
bool enter_raw_mode() {
  if (!stdin_is_terminal) return false;
  if (!saved_mode_valid) {
    if (tcgetattr(0, &saved_mode) != 0) return false;
    saved_mode_valid = true;
  }
  struct termios raw = saved_mode;
  raw.c_lflag &= ~(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw_active = 1;
  if (tcsetattr(0, TCSANOW, &raw) != 0) {
    raw_active = 0;
    return false;
  }
  return true;
}

// One byte from standard input, -1 at its end.
int read_byte() {
  for (;;) {
    unsigned char c;
    ssize_t r = ::read(0, &c, 1);
    if (r == 1) return c;
    if (r < 0 && errno == EINTR) continue;
    return -1;
  }
}

// The codeset that the locale's name gives ("ja_JP.UTF-8@x" gives "UTF-8"), for a locale that
// is named but not installed.
std::string codeset_of_locale_name() {
  const char* name = nullptr;
  for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    name = getenv(variable);
    if (name != nullptr && *name != 0) break;
    name = nullptr;
  }
  if (name == nullptr) return "";
  const char* dot = strchr(name, '.');
  if (dot == nullptr) return "";
  std::string codeset = dot + 1;
  size_t at = codeset.find('@');
  if (at != std::string::npos) codeset.resize(at);
  return codeset;
}

}  // namespace

void console_init() {
  if (initialized) return;
  initialized = true;
  // Only the codeset is wanted; the engine's own byte handling stays in the C locale.
  std::string codeset;
  if (setlocale(LC_ALL, "") != nullptr) {
    codeset = nl_langinfo(CODESET);
    setlocale(LC_ALL, "C");
  } else {
    codeset = codeset_of_locale_name();
  }
  if (!codeset_is_raw(codeset.c_str()) && output_converter.open(codeset.c_str()))
    input_converter.open(codeset.c_str());
  stdin_is_terminal = isatty(0) == 1;
  install_handlers();
}

void console_write(const char* data, size_t n) {
  if (!initialized) console_init();
  if (n == 0) return;
  if (!output_converter.is_open()) {
    append(data, n);
    return;
  }
  converted.clear();
  output_converter.convert(data, n, converted);
  append(converted.data(), converted.size());
}

void console_puts(const char* text) {
  console_write(text, strlen(text));
}

void console_printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  format_and_write(console_write, format, args);
  va_end(args);
}

void console_flush() {
  flush_buffer();
}

void console_flush_all() {
  if (output_converter.holding()) {
    converted.clear();
    output_converter.finish(converted);
    append(converted.data(), converted.size());
  }
  flush_buffer();
}

int keyboard_read_key() {
  if (!initialized) console_init();
  console_flush();
  if (key_next < key_queue.size()) return static_cast<unsigned char>(key_queue[key_next++]);
  key_queue.clear();
  key_next = 0;
  if (input_ended) return -1;
  bool raw = enter_raw_mode();
  while (key_queue.empty()) {
    int b = read_byte();
    if (b < 0) {
      input_ended = true;
      input_converter.finish(key_queue);
      break;
    }
    input_converter.feed(static_cast<unsigned char>(b), key_queue);
  }
  if (raw) restore_mode();
  if (key_queue.empty()) return -1;
  return static_cast<unsigned char>(key_queue[key_next++]);
}

void terminal_restore() {
  restore_mode();
}

void console_reset_for_tests() {
  flush_buffer();
  output_converter.close();
  input_converter.close();
  key_queue.clear();
  key_next = 0;
  input_ended = false;
  initialized = false;
}

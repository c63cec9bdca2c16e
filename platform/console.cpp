#include "platform/console.h"

#include <poll.h>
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
#include "platform/std_descriptors.h"
#include "text/sjis.h"

namespace {

constexpr size_t kBufferSize = 8192;

// Everything the console keeps between calls, owned here alone.
struct ConsoleState {
  // Output: the bytes gathered for standard output, already converted.
  char out_buffer[kBufferSize];
  size_t out_used = 0;
  bool output_failed = false;  // a console write failed: output was lost
  // Conversion: prepared when the first byte above 127 is written or read.
  bool initialized = false;
  bool conversion_known = false;  // the locale's codeset has been read
  std::string codeset;
  OutputConverter output_converter;
  InputConverter input_converter;
  std::string converted;  // scratch for converted output
  // Input: converted key bytes not yet delivered.
  std::string key_queue;
  size_t key_next = 0;
  bool input_ended = false;
  // The terminal: the mode it had at start, put back after each key and on fatal signals.
  bool stdin_is_terminal = false;
  bool saved_mode_valid = false;
  struct termios saved_mode;
  volatile sig_atomic_t raw_active = 0;
  bool fatal_handlers_installed = false;
};
ConsoleState console_state;

const int kFatalSignals[] = {SIGINT, SIGTERM, SIGHUP,  SIGQUIT, SIGSEGV, SIGBUS,
                             SIGFPE, SIGILL,  SIGABRT, SIGTRAP, SIGXCPU, SIGXFSZ};

// Waits until the descriptor is ready (one left non-blocking by another program).
void wait_ready(int fd, short events) {
  pollfd p = {fd, events, 0};
  while (poll(&p, 1, -1) < 0 && errno == EINTR) {
  }
}

// False when the bytes could not all be written.
bool write_all(int fd, const char* data, size_t n) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) {
        wait_ready(fd, POLLOUT);
        continue;
      }
      return false;  // full, closed or a broken pipe
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
  return true;
}

// Console output: what goes to a standard output that was closed at start is lost too.
void write_console(const char* data, size_t n) {
  if (n == 0 || console_state.output_failed) {
    console_state.output_failed = console_state.output_failed || n > 0;
    return;
  }
  if (!write_all(1, data, n) || std_descriptor_was_closed(1)) console_state.output_failed = true;
}

void flush_buffer() {
  write_console(console_state.out_buffer, console_state.out_used);
  console_state.out_used = 0;
}

void append(const char* data, size_t n) {
  if (n >= kBufferSize) {
    flush_buffer();
    write_console(data, n);
    return;
  }
  if (console_state.out_used + n > kBufferSize) flush_buffer();
  memcpy(console_state.out_buffer + console_state.out_used, data, n);
  console_state.out_used += n;
}

void restore_mode() {
  if (console_state.raw_active && console_state.saved_mode_valid)
    tcsetattr(0, TCSANOW, &console_state.saved_mode);
  console_state.raw_active = 0;
}

void on_fatal_signal(int sig) {
  // By now the shell may have taken the terminal back (the launcher was killed, and this is its
  // parting signal): the modes are put back all the same, without being stopped for it.
  signal(SIGTTOU, SIG_IGN);
  if (console_state.raw_active && console_state.saved_mode_valid)
    tcsetattr(0, TCSANOW, &console_state.saved_mode);
  console_state.raw_active = 0;
  signal(sig, SIG_DFL);
  raise(sig);
}

void at_exit() {
  console_flush_all();
  restore_mode();
}

// The terminal is put back on a fatal signal; the handlers are wanted only once raw mode has
// been entered, since before that there is nothing to put back.
void install_fatal_handlers() {
  if (console_state.fatal_handlers_installed) return;
  console_state.fatal_handlers_installed = true;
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
  if (!console_state.stdin_is_terminal) return false;
  install_fatal_handlers();
  if (!console_state.saved_mode_valid) {
    if (tcgetattr(0, &console_state.saved_mode) != 0) return false;
    console_state.saved_mode_valid = true;
  }
  struct termios raw = console_state.saved_mode;
  raw.c_lflag &= ~(ICANON | ECHO | ECHONL | ISIG | IEXTEN);
  raw.c_iflag &= ~(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  console_state.raw_active = 1;
  if (tcsetattr(0, TCSANOW, &raw) != 0) {
    console_state.raw_active = 0;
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
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_ready(0, POLLIN);  // no key yet on a non-blocking input: wait for one
      continue;
    }
    return -1;
  }
}

// Reads the locale and opens the converters when the first byte above 127 goes to or comes from
// the console_state. ASCII is the same in every codeset, so a run that shows only ASCII never loads
// the locale's files or a conversion module (a short job starts that much faster).
void ensure_conversion() {
  if (console_state.conversion_known) return;
  console_state.conversion_known = true;
  // Only the codeset is wanted; the engine's own byte handling stays in the C locale.
  console_state.codeset = read_locale_codeset();
  if (!codeset_is_raw(console_state.codeset.c_str()) &&
      console_state.output_converter.open(console_state.codeset.c_str()))
    console_state.input_converter.open(console_state.codeset.c_str());
}

}  // namespace

void console_init() {
  if (console_state.initialized) return;
  console_state.initialized = true;
  console_state.stdin_is_terminal = isatty(0) == 1;
  atexit(at_exit);
}

void console_write(const char* data, size_t n) {
  if (!console_state.initialized) console_init();
  if (n == 0) return;
  if (!console_state.conversion_known) {
    if (!has_high_byte(data, n)) {
      append(data, n);
      return;
    }
    ensure_conversion();
  }
  if (!console_state.output_converter.is_open()) {
    append(data, n);
    return;
  }
  console_state.converted.clear();
  console_state.output_converter.convert(data, n, console_state.converted);
  append(console_state.converted.data(), console_state.converted.size());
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
  if (console_state.output_converter.holding()) {
    console_state.converted.clear();
    console_state.output_converter.finish(console_state.converted);
    append(console_state.converted.data(), console_state.converted.size());
  }
  flush_buffer();
}

int keyboard_read_key() {
  if (!console_state.initialized) console_init();
  console_flush();
  if (console_state.key_next < console_state.key_queue.size())
    return static_cast<unsigned char>(console_state.key_queue[console_state.key_next++]);
  console_state.key_queue.clear();
  console_state.key_next = 0;
  if (console_state.input_ended) return -1;
  bool raw = enter_raw_mode();
  while (console_state.key_queue.empty()) {
    int b = read_byte();
    if (b < 0) {
      console_state.input_ended = true;
      console_state.input_converter.finish(console_state.key_queue);
      break;
    }
    if (b >= 0x80) ensure_conversion();
    console_state.input_converter.feed(static_cast<unsigned char>(b), console_state.key_queue);
  }
  if (raw) restore_mode();
  if (console_state.key_queue.empty()) return -1;
  return static_cast<unsigned char>(console_state.key_queue[console_state.key_next++]);
}

bool console_output_failed() {
  return console_state.output_failed;
}

void console_error_line(const char* text) {
  if (!console_state.initialized) console_init();
  if (has_high_byte(text, strlen(text))) ensure_conversion();
  std::string line;
  OutputConverter converter;
  if (!codeset_is_raw(console_state.codeset.c_str()) &&
      converter.open(console_state.codeset.c_str())) {
    converter.convert(text, strlen(text), line);
    converter.finish(line);
  } else {
    line = text;
  }
  write_all(2, line.data(), line.size());
}

void terminal_restore() {
  restore_mode();
}

void reset_console_state() {
  ConsoleState& c = console_state;
  flush_buffer();
  c.output_failed = false;
  c.initialized = false;
  c.conversion_known = false;
  c.codeset.clear();
  c.output_converter.close();
  c.input_converter.close();
  c.converted.clear();
  c.key_queue.clear();
  c.key_next = 0;
  c.input_ended = false;
  c.stdin_is_terminal = false;
}

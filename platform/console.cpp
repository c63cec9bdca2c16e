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
char out_buffer[kBufferSize];
size_t out_used = 0;

bool initialized = false;
bool conversion_known = false;  // the locale's codeset has been read
OutputConverter output_converter;
InputConverter input_converter;
std::string converted;  // scratch for converted output
std::string key_queue;  // converted key bytes not yet delivered
size_t key_next = 0;
bool input_ended = false;
bool output_failed = false;  // a console write failed: output was lost
std::string console_codeset;

bool stdin_is_terminal = false;
bool saved_mode_valid = false;
struct termios saved_mode;
volatile sig_atomic_t raw_active = 0;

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
  if (n == 0 || output_failed) {
    output_failed = output_failed || n > 0;
    return;
  }
  if (!write_all(1, data, n) || std_descriptor_was_closed(1)) output_failed = true;
}

void flush_buffer() {
  write_console(out_buffer, out_used);
  out_used = 0;
}

void append(const char* data, size_t n) {
  if (n >= kBufferSize) {
    flush_buffer();
    write_console(data, n);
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

// The terminal is put back on a fatal signal; the handlers are wanted only once raw mode has
// been entered, since before that there is nothing to put back.
void install_fatal_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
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
  install_fatal_handlers();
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
    if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      wait_ready(0, POLLIN);  // no key yet on a non-blocking input: wait for one
      continue;
    }
    return -1;
  }
}

// Reads the locale and opens the converters when the first byte above 127 goes to or comes from
// the console. ASCII is the same in every codeset, so a run that shows only ASCII never loads
// the locale's files or a conversion module (a short job starts that much faster).
void ensure_conversion() {
  if (conversion_known) return;
  conversion_known = true;
  // Only the codeset is wanted; the engine's own byte handling stays in the C locale.
  console_codeset = read_locale_codeset();
  if (!codeset_is_raw(console_codeset.c_str()) && output_converter.open(console_codeset.c_str()))
    input_converter.open(console_codeset.c_str());
}

}  // namespace

void console_init() {
  if (initialized) return;
  initialized = true;
  stdin_is_terminal = isatty(0) == 1;
  atexit(at_exit);
}

void console_write(const char* data, size_t n) {
  if (!initialized) console_init();
  if (n == 0) return;
  if (!conversion_known) {
    if (!has_high_byte(data, n)) {
      append(data, n);
      return;
    }
    ensure_conversion();
  }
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
    if (b >= 0x80) ensure_conversion();
    input_converter.feed(static_cast<unsigned char>(b), key_queue);
  }
  if (raw) restore_mode();
  if (key_queue.empty()) return -1;
  return static_cast<unsigned char>(key_queue[key_next++]);
}

bool console_output_failed() {
  return output_failed;
}

void console_error_line(const char* text) {
  if (!initialized) console_init();
  if (has_high_byte(text, strlen(text))) ensure_conversion();
  std::string line;
  OutputConverter converter;
  if (!codeset_is_raw(console_codeset.c_str()) && converter.open(console_codeset.c_str())) {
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

void console_reset_for_tests() {
  flush_buffer();
  output_converter.close();
  input_converter.close();
  key_queue.clear();
  key_next = 0;
  input_ended = false;
  output_failed = false;
  initialized = false;
  conversion_known = false;
}

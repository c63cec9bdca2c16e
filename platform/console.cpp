#include "platform/console.h"

#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

void console_init() {}
void console_write(const char* data, size_t n) {
  if (n > 0) (void)!::write(1, data, n);
}
void console_puts(const char* text) { console_write(text, strlen(text)); }
void console_printf(const char* format, ...) {
  char buffer[1024];
  va_list args;
  va_start(args, format);
  int n = vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  if (n > 0) console_write(buffer, static_cast<size_t>(n) < sizeof buffer ? n : sizeof buffer - 1);
}
void console_flush() {}
int keyboard_read_key() {
  unsigned char c;
  return ::read(0, &c, 1) == 1 ? c : -1;
}
void terminal_restore() {}
void console_reset_for_tests() {}

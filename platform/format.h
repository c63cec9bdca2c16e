// printf-style formatting for the output streams: short texts in a stack buffer, long ones on
// the heap, so nothing is ever cut.
#pragma once
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <string>

template <class Write>
void format_and_write(Write&& write, const char* format, va_list args) {
  char buffer[1024];
  va_list again;
  va_copy(again, args);
  int n = std::vsnprintf(buffer, sizeof buffer, format, args);
  if (n >= 0 && static_cast<size_t>(n) < sizeof buffer) {
    write(buffer, static_cast<size_t>(n));
  } else if (n >= 0) {
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, again);
    write(big.data(), static_cast<size_t>(n));
  }
  va_end(again);
}

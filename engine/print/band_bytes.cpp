// The graphics bytes of one band, built straight into the print port's buffer.
#include "engine/print/band_bytes.h"

#include <cstddef>
#include <cstring>

#include "engine/io/messages.h"
#include "platform/build_options.h"

namespace {

constexpr size_t kBytesPerBarByte = 16;  // 8 dot columns of 2 bytes
constexpr int kMostBarBytes = 272;       // the bar area

// The 16 bytes of the 8 dot columns of every bar byte, from a table of the 8 bytes of each
// half byte.
void build(const unsigned char* bars, int end, uint16_t mask, char* out) {
  const char low = static_cast<char>(mask & 0xFF);
  const char high = static_cast<char>(mask >> 8);
  char columns[16][8];
  for (int nibble = 0; nibble < 16; ++nibble) {
    for (int k = 0; k < 4; ++k) {
      bool bar = (nibble >> (3 - k)) & 1;
      columns[nibble][2 * k] = bar ? low : 0;
      columns[nibble][2 * k + 1] = bar ? high : 0;
    }
  }
  for (int i = 0; i < end; ++i) {
    std::memcpy(out + kBytesPerBarByte * i, columns[bars[i] >> 4], 8);
    std::memcpy(out + kBytesPerBarByte * i + 8, columns[bars[i] & 15], 8);
  }
}

}  // namespace

void send_band_bytes(const unsigned char* bars, int end, uint16_t mask) {
  if (end <= 0 || messages_state.print_port.discards()) return;
  if (end > kMostBarBytes) end = kMostBarBytes;
  if constexpr (kReferenceBuild) {
    for (int i = 0; i < end; ++i) {
      for (int bit = 7; bit >= 0; --bit) {
        bool bar = (bars[i] >> bit) & 1;
        messages_state.print_port.put(bar ? static_cast<char>(mask & 0xFF) : 0);
        messages_state.print_port.put(bar ? static_cast<char>(mask >> 8) : 0);
      }
    }
    return;
  }
  // A mask byte is 2^n - 1, never 10: the bytes need no line-end scan.
  const size_t bytes = kBytesPerBarByte * static_cast<size_t>(end);
  if (char* room = messages_state.print_port.reserve(bytes)) {
    build(bars, end, mask, room);
    messages_state.print_port.commit(bytes);
    return;
  }
  char scratch[kBytesPerBarByte * kMostBarBytes];
  build(bars, end, mask, scratch);
  messages_state.print_port.write(scratch, bytes);
}

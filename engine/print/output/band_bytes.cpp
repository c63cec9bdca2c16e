// The graphics bytes of one band, built straight into the print port's buffer.
#include "engine/print/output/band_bytes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/io/messages.h"

namespace {

constexpr size_t kBytesPerBarByte = 16;  // 8 dot columns of 2 bytes
constexpr int kMostBarBytes = 272;       // the bar area

// The 16 bytes of the 8 dot columns of each bar byte value under one dot mask. A label line's
// bands use a few masks only (full, the last band's dots), so the tables of the last few masks
// are kept; a table is made for a mask only once it has served a few bands, since making it
// costs as much as a few bands and a short job would not win it back.
// What each kept table is for, apart from the tables themselves, so that looking a mask up
// touches no table's memory.
struct KeptMask {
  bool made;
  uint16_t mask;
  int bands;  // served under this mask so far
};
using ColumnTable = unsigned char[256][kBytesPerBarByte];
constexpr int kKeptMasks = 6;
constexpr int kBandsBeforeTable = 4;
KeptMask kept[kKeptMasks];
ColumnTable tables[kKeptMasks];
int next_table = 0;

// The table of the mask, or nullptr while it has served too few bands to be made.
const ColumnTable* columns_of(uint16_t mask) {
  int found = -1;
  for (int i = 0; i < kKeptMasks; ++i) {
    if (kept[i].bands > 0 && kept[i].mask == mask) found = i;
  }
  if (found < 0) {
    found = next_table;
    next_table = (next_table + 1) % kKeptMasks;
    kept[found] = {false, mask, 0};
  }
  if (kept[found].made) return &tables[found];
  if (++kept[found].bands < kBandsBeforeTable) return nullptr;
  const unsigned char low = static_cast<unsigned char>(mask & 0xFF);
  const unsigned char high = static_cast<unsigned char>(mask >> 8);
  ColumnTable& t = tables[found];
  for (int b = 0; b < 256; ++b) {
    for (int k = 0; k < 8; ++k) {
      const bool bar = (b >> (7 - k)) & 1;
      t[b][2 * k] = bar ? low : 0;
      t[b][2 * k + 1] = bar ? high : 0;
    }
  }
  kept[found].made = true;
  return &t;
}

// The 8 bytes of the 4 dot columns of each half byte, for a band without a table.
void build_by_halves(const unsigned char* bars, int end, uint16_t mask, char* out) {
  const char low = static_cast<char>(mask & 0xFF);
  const char high = static_cast<char>(mask >> 8);
  char columns[16][8];
  for (int nibble = 0; nibble < 16; ++nibble) {
    for (int k = 0; k < 4; ++k) {
      const bool bar = (nibble >> (3 - k)) & 1;
      columns[nibble][2 * k] = bar ? low : 0;
      columns[nibble][2 * k + 1] = bar ? high : 0;
    }
  }
  for (int i = 0; i < end; ++i) {
    std::memcpy(out + kBytesPerBarByte * i, columns[bars[i] >> 4], 8);
    std::memcpy(out + kBytesPerBarByte * i + 8, columns[bars[i] & 15], 8);
  }
}

void build(const unsigned char* bars, int end, uint16_t mask, char* out) {
  const ColumnTable* t = columns_of(mask);
  if (t == nullptr) {
    build_by_halves(bars, end, mask, out);
    return;
  }
  // Four bar bytes a turn: the loop's own steps weigh as much as the copies.
  int i = 0;
  for (; i + 4 <= end; i += 4) {
    char* to = out + kBytesPerBarByte * i;
    std::memcpy(to, (*t)[bars[i]], 16);
    std::memcpy(to + 16, (*t)[bars[i + 1]], 16);
    std::memcpy(to + 32, (*t)[bars[i + 2]], 16);
    std::memcpy(to + 48, (*t)[bars[i + 3]], 16);
  }
  for (; i < end; ++i) std::memcpy(out + kBytesPerBarByte * i, (*t)[bars[i]], 16);
}

}  // namespace

void send_band_bytes(const unsigned char* bars, int end, uint16_t mask) {
  if (end <= 0 || messages_state.print_port.discards()) return;
  if (end > kMostBarBytes) end = kMostBarBytes;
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

void send_band_columns(const uint16_t* columns, int count) {
  if (count <= 0 || messages_state.print_port.discards()) return;
  if (count > 8 * kMostBarBytes) count = 8 * kMostBarBytes;
  char bytes[2 * 8 * kMostBarBytes];
  for (int i = 0; i < count; ++i) {
    bytes[2 * i] = static_cast<char>(columns[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(columns[i] >> 8);
  }
  // A mask of a 2-D symbol may hold the byte 10: written through the port's line ends.
  messages_state.print_port.write(bytes, 2 * static_cast<size_t>(count));
}

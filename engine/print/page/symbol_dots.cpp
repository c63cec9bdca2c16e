// The libzint symbols of a slot line: stored, placed, and cut into the dot columns of bands.
#include "engine/print/page/symbol_dots.h"

#include <cstddef>
#include <cstring>

#include "engine/layout/page_format.h"
#include "engine/print/barcode/families.h"
#include "engine/print/page/symbol_faults.h"
#include "engine/print/page/symbols_ahead.h"

// Encodes barcode values into a fixed store of symbols and turns them into dots, band by band.
// next_symbol_row starts a row; draw_dot_symbols then fetches or encodes each value of a slot
// line, places it and leaves the placements in the slot's DotSlot. dot_band_columns and
// dot_symbol_text read that DotSlot, so they must run after draw_dot_symbols for the same slot
// line and before the slot is drawn again. Placements name store entries by index, which holds
// because free_entry passes over entries used in the current row while it can find another.
SymbolDotsState symbol_dots_state;

void reset_symbol_dots_state() {
  symbol_dots_state.row = 0;
  symbol_dots_state.row_paper = 0;
  std::memset(symbol_dots_state.top_row, 0, sizeof symbol_dots_state.top_row);
  std::memset(symbol_dots_state.slot, 0, sizeof symbol_dots_state.slot);
  // Zeroing the count is enough to empty the store, since lookups read only entries below it.
  symbol_dots_state.stored = 0;
}

void next_symbol_row() {
  // The new number makes the top_row entries of earlier rows stale without clearing them, and
  // opens their store entries to replacement.
  ++symbol_dots_state.row;
  symbol_dots_state.row_paper = 0;
}

namespace {

bool module_at(const SymbolModules& m, int row, int column) {
  // Bits run from the high end of each byte: column 10 is in byte 1, shifted right by 5.
  return (m.bits[row][column >> 3] >> (7 - (column & 7))) & 1;
}

// The store entry to fill: a free one, else the one used longest ago outside the current row.
StoredSymbol& free_entry() {
  if (symbol_dots_state.stored < kSymbolStoreEntries)
    return symbol_dots_state.store[symbol_dots_state.stored++];
  StoredSymbol* oldest = nullptr;
  for (StoredSymbol& s : symbol_dots_state.store) {
    if (s.row == symbol_dots_state.row) continue;
    // Ages are unsigned differences, so they stay right when the row counter wraps.
    if (oldest == nullptr || symbol_dots_state.row - s.row > symbol_dots_state.row - oldest->row)
      oldest = &s;
  }
  // A row holds at most kLayoutSlots * kFieldCount values, fewer than the entries.
  return oldest != nullptr ? *oldest : symbol_dots_state.store[0];
}

// The first label line of the barcode item at `line` (its lines are consecutive from there, some
// perhaps left out of a full label line).
int first_line_of(int line, const LayoutItem& item) {
  int first = line;
  for (int r = line - 1; r >= 0 && r > line - item.height; --r) {
    for (const LayoutItem& other : l_def[r].item) {
      if (other.type == item.type && other.source_line == item.source_line) first = r;
    }
  }
  return first;
}

void set_dots(unsigned char* bars, int from, int count) {
  // The leftmost dot is the high bit: from 6, count 4 sets 0x03 in byte 0 and 0xC0 in byte 1.
  for (int d = from; d < from + count; ++d)
    bars[d >> 3] = static_cast<unsigned char>(bars[d >> 3] | (0x80 >> (d & 7)));
}

uint16_t rows_mask(int from, int to) {
  // Bits from `from` up to but not including `to`: 2 and 4 give 0x0F without 0x03, so 0x0C.
  const unsigned high = to >= 16 ? 0xFFFFu : (1u << to) - 1;
  const unsigned low = from <= 0 ? 0u : (1u << from) - 1;
  return static_cast<uint16_t>(high & ~low);
}

}  // namespace

bool symbol_is_stored(int type, const char* value, int length) {
  if (length > kFieldSize - 1) length = kFieldSize - 1;
  for (int i = 0; i < symbol_dots_state.stored; ++i) {
    const StoredSymbol& s = symbol_dots_state.store[i];
    if (s.type == type && s.length == length &&
        std::memcmp(s.value, value, static_cast<size_t>(length)) == 0)
      return true;
  }
  return false;
}

const StoredSymbol& stored_symbol(int type, const char* value, int length) {
  if (length > kFieldSize - 1) length = kFieldSize - 1;
  for (int i = 0; i < symbol_dots_state.stored; ++i) {
    StoredSymbol& s = symbol_dots_state.store[i];
    if (s.type == type && s.length == length &&
        std::memcmp(s.value, value, static_cast<size_t>(length)) == 0) {
      // Marking the entry as used now keeps it from being replaced while this row still refers to
      // it; symbol_is_stored leaves the mark alone.
      s.row = symbol_dots_state.row;
      return s;
    }
  }
  StoredSymbol& s = free_entry();
  s.type = static_cast<int16_t>(type);
  s.length = length;
  s.row = symbol_dots_state.row;
  std::memcpy(s.value, value, static_cast<size_t>(length));
  s.value[length] = 0;
  s.why = nullptr;
  if (!take_symbol_ahead(type, value, length, &s.modules, &s.result, &s.why))
    s.result = symbol_family(type)->encode(s.value, length, &s.modules, &s.why);
  // A failure is stored like a symbol, so a refused value isn't encoded again while its entry
  // lasts. It needs a reason, because draw_dot_symbols takes a null one as success.
  if (s.result != SymbolResult::kDrawn && s.why == nullptr) s.why = "symbol encoder failed";
  return s;
}

int draw_dot_symbols(int line, int slot, const LayoutItem& item, int count, unsigned char* bars) {
  DotSlot& d = symbol_dots_state.slot[slot];
  const int first = first_line_of(line, item);
  // Where the paper is against the symbol's top: as it moved since the symbol's first line, or
  // by the line pitch when that line was not seen in this row.
  const int source =
      item.source_line >= 0 && item.source_line <= kLabelDefLines ? item.source_line : 0;
  if (line == first) {
    symbol_dots_state.top_row[source] = symbol_dots_state.row;
    symbol_dots_state.top_paper[source] = symbol_dots_state.row_paper;
  }
  // If the symbol began at paper position 48 and the paper is now at 72, this label line starts 24
  // dot rows into the symbol.
  d.first_dot = symbol_dots_state.top_row[source] == symbol_dots_state.row
                    ? symbol_dots_state.row_paper - symbol_dots_state.top_paper[source]
                    : (line - first) * page_format_state.page_format[kLinePitch];
  d.count = count < kFieldCount ? count : kFieldCount;
  const bool report = line == first;
  const int span = symbol_span_dots(item);
  int end = 0;
  for (int v = 0; v < d.count; ++v) {
    DotPlacement& p = d.at[v];
    // Set before any early exit, so an empty, refused or unplaceable value is skipped by the band
    // and text functions.
    p.entry = -1;
    p.module = item.size;
    p.span = span;
    const char* value = prn_data[v];
    const int length = static_cast<int>(strnlen(value, kFieldSize - 1));
    if (length == 0) continue;
    const StoredSymbol& s = stored_symbol(item.type, value, length);
    const char* why = s.why;
    if (s.result == SymbolResult::kDrawn) why = place_symbol(item, s.modules, v, &p.place);
    if (why != nullptr) {
      if (report) report_symbol_left_out(v, item.field, item_word(item.type), value, why);
      continue;
    }
    p.entry = static_cast<int>(&s - symbol_dots_state.store);
    const int right = p.place.x + p.place.width;
    // Rounded up to whole bytes: a right edge at dot 17 needs 3. Symbols that aren't linear count
    // too, though they set no bits in `bars`.
    if ((right + 7) / 8 > end) end = (right + 7) / 8;
    if (s.modules.shape != SymbolShape::kLinear) continue;
    for (int c = 0; c < s.modules.columns; ++c) {
      if (module_at(s.modules, 0, c)) set_dots(bars, p.place.x + c * p.module, p.module);
    }
  }
  return end;
}

int dot_band_columns(int slot, int top, int dots, uint16_t* columns) {
  const DotSlot& d = symbol_dots_state.slot[slot];
  int end = 0;
  for (int v = 0; v < d.count; ++v) {
    if (d.at[v].entry < 0) continue;
    const int right = d.at[v].place.x + d.at[v].place.width;
    if (right > end) end = right;
  }
  // Only the columns up to the rightmost symbol edge are cleared; those beyond keep what the
  // caller had there.
  std::memset(columns, 0, sizeof columns[0] * static_cast<size_t>(end));
  const int y0 = d.first_dot + top;
  const int y1 = y0 + (dots < 16 ? dots : 16);
  for (int v = 0; v < d.count; ++v) {
    const DotPlacement& p = d.at[v];
    if (p.entry < 0) continue;
    const SymbolModules& m = symbol_dots_state.store[p.entry].modules;
    // Only the module rows that reach into the band: a matrix row is at least 1 dot high.
    int first_row = 0;
    // The estimate takes a module row as three quarters of a module's dots and starts one row
    // early against rounding: y0 48 with module 2 gives 31. Starting too late would lose dots,
    // while rows above the band are merely skipped below.
    if (m.shape == SymbolShape::kMatrix) first_row = y0 * 4 / (3 * p.module) - 1;
    if (first_row < 0) first_row = 0;
    for (int r = first_row; r < m.rows; ++r) {
      const int t0 = module_row_top(m, p.module, p.span, r);
      if (t0 >= y1) break;
      const int t1 = module_row_top(m, p.module, p.span, r + 1);
      const int lo = t0 > y0 ? t0 : y0;
      const int hi = t1 < y1 ? t1 : y1;
      if (lo >= hi) continue;
      // Bit 0 is the band's top row: with y0 at 48, a module row covering dot rows 50 and 51 gives
      // 0x0C.
      const uint16_t mask = rows_mask(lo - y0, hi - y0);
      for (int c = 0; c < m.columns; ++c) {
        if (!module_at(m, r, c)) continue;
        uint16_t* at = columns + p.place.x + c * p.module;
        for (int k = 0; k < p.module; ++k) at[k] = static_cast<uint16_t>(at[k] | mask);
      }
    }
  }
  return end;
}

int dot_symbol_text(int slot, int type, char* line, int columns) {
  const SymbolFamily& family = *symbol_family(type);
  const DotSlot& d = symbol_dots_state.slot[slot];
  int end = 0;
  if (family.text == nullptr) return 0;
  for (int v = 0; v < d.count; ++v) {
    const DotPlacement& p = d.at[v];
    if (p.entry < 0) continue;
    const StoredSymbol& s = symbol_dots_state.store[p.entry];
    char text[kFieldSize];
    const int length = family.text(s.value, s.length, text, sizeof text);
    // Centred on the symbol's middle, but a text wider than its symbol starts at the symbol's left
    // edge instead of running into what is before it.
    int at = (p.place.x + p.place.width / 2) / kCellDots - length / 2;
    if (at < p.place.x / kCellDots) at = p.place.x / kCellDots;
    if (at >= columns) continue;
    const int n = at + length > columns ? columns - at : length;
    std::memcpy(line + at, text, static_cast<size_t>(n));
    end = at + n;
  }
  return end;
}

// Barcodes of a label line, printed in 16-dot graphics bands with a text line under the last one.
#include "engine/print/output/bands.h"

#include <cstdint>

#include "engine/io/messages.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "engine/layout/used_items.h"
#include "engine/print/barcode/families.h"
#include "engine/print/output/band_bytes.h"
#include "engine/print/output/codes.h"
#include "engine/print/output/text_lines.h"
#include "engine/print/page/page_image.h"
#include "engine/print/page/symbol_dots.h"
#include "engine/print/page/symbol_row.h"

namespace {

constexpr int kBandHeight = 16;
constexpr int kBandFeed = 12;

// One graphics band of `end` bytes of the bar area, each module a dot column.
void send_band(const unsigned char* bars, int end, uint16_t mask) {
  graphics_state.columns = static_cast<int16_t>(8 * end);
  send_printer_code(kCodeGraphics);
  send_band_bytes(bars, end, mask);
  messages_state.print_port.put('\r');
}

// One graphics band of the matrix or four-state symbols of `slot`: the 16 dot rows from `top` of
// the label line (rows past the symbol are blank).
void send_dot_band(int slot, int top) {
  uint16_t columns[kPaperDots];
  const int count = dot_band_columns(slot, top, kBandHeight, columns);
  graphics_state.columns = static_cast<int16_t>(count);
  send_printer_code(kCodeGraphics);
  send_band_columns(columns, count);
  messages_state.print_port.put('\r');
}

uint16_t dot_mask(int dots) {
  if (dots <= 0) return 0;
  if (dots >= kBandHeight) return 0xFFFF;
  return static_cast<uint16_t>((1u << dots) - 1);
}

}  // namespace

int print_barcode_row(int line) {
  if (printer_codes_state.p_code[kCodeGraphics].count <= 0) return 0;
  if (line < 0 || line >= kLayoutLines) return 0;
  const LayoutLine& layout = l_def[line];
  const int pitch = page_format_state.page_format[kLinePitch];
  // The slot lines do not change between bands: each slot's bars are drawn once.
  if (!symbol_row_state.row_held) forget_symbol_splits();
  // The barcode slots of the line, in slot order; the others take no part below.
  int barcodes[kLayoutSlots];
  int barcode_count = 0;
  int bar_end[kLayoutSlots];
  bool bar_drawn[kLayoutSlots] = {};
  // Slots of matrix and four-state symbols: a dot mask for each column and band.
  bool dotted[kLayoutSlots] = {};
  const UsedItems& items = used_items();
  for (int i = items.first[line]; i < items.first[line + 1]; ++i) {
    const int slot = items.at[i].slot;
    if (symbol_family(layout.item[slot].type) != nullptr) barcodes[barcode_count++] = slot;
  }
  for (int b = 0; b < barcode_count; ++b) {
    const int slot = barcodes[b];
    const LayoutItem& item = layout.item[slot];
    char* text = slot_line_ready(line, slot);
    trim_slot_line_before(text, known_blank_from(line, slot));
    if (text[0] == 0) continue;
    bar_end[slot] = draw_symbol_slot(line, slot, item);
    bar_drawn[slot] = true;
    const SymbolFamily& family = *symbol_family(item.type);
    dotted[slot] = family.whole_value && family.shape != SymbolShape::kLinear;
  }
  int found = 0;
  // The paper never moves back: a band whose feed would be negative feeds 0, and the text line
  // that follows gives up what that band could not take back.
  int owed = 0;
  // Where the band starts on the paper, in dot rows from the top of the label line: the feeds
  // of the slots are shared, so a 2-D symbol is cut where the paper is, not where its own
  // geometry would put it.
  int paper = 0;
  for (int band = 0;; ++band) {
    const int top = kBandFeed * band;
    int feed = graphics_state.line_feed;
    for (int b = 0; b < barcode_count; ++b) {
      const int slot = barcodes[b];
      if (!bar_drawn[slot]) continue;
      const LayoutItem& item = layout.item[slot];
      found = 1;
      const int t = item.role == kRoleLastOverText ? 2 : 1;
      copy_line_pitch_to_graphic_feed();
      int dots;
      if (top < pitch - kBandFeed * t) {
        feed = kBandFeed;
        dots = kBandHeight;
      } else {
        feed = pitch - top;
        if (t == 2) {
          feed -= kBandHeight;
          dots = feed;
        } else {
          dots = feed + (item.role == kRoleBars || item.role == kRoleBarsOverText ? 4 : 0);
        }
      }
      if (dotted[slot]) {
        send_dot_band(slot, paper);
      } else {
        send_band(symbol_row_state.bar_area[slot], bar_end[slot], dot_mask(dots));
      }
    }
    const bool last = top >= pitch - kBandFeed;
    if (last) {
      for (int b = 0; b < barcode_count; ++b) {
        const int slot = barcodes[b];
        const LayoutItem& item = layout.item[slot];
        if (item.role != kRoleLastOverText) continue;
        feed = kBandHeight - owed;
        messages_state.print_port.puts(symbol_text_line(line, slot, item));
        messages_state.print_port.put('\r');
      }
    }
    if (feed < 0) {
      owed -= feed;
      feed = 0;
    }
    paper += feed;
    graphics_state.line_feed = static_cast<int16_t>(feed);
    send_printer_code(kCodeGraphicFeed);
    if (found) messages_state.print_port.put('\n');
    if (last) break;
  }
  send_printer_code(kCodeLinePitch);
  if (found) note_paper_moved(paper);
  return found;
}

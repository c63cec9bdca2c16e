// Page output: rows of labels, their feeds and the end of a job.
#include "engine/print/output/row.h"

#include <cstdint>

#include "engine/io/messages.h"
#include "engine/layout/item_words.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "engine/memory/page_sets.h"
#include "engine/print/output/bands.h"
#include "engine/print/output/codes.h"
#include "engine/print/output/text_lines.h"
#include "engine/print/page/page_image.h"
#include "engine/print/page/symbol_dots.h"
#include "engine/print/page/symbol_row.h"

namespace {

// A count of zero or less sends nothing.
void line_feeds(int count) {
  for (int i = 0; i < count; ++i) messages_state.print_port.put('\n');
}

}  // namespace

void print_label_row() {
  select_page_set(0);
  // Held for the whole row, so that print_barcode_row does not forget the symbol splits at each
  // label line.
  hold_barcode_row(true);
  if (down_count == 0) line_feeds(page_format_state.page_format[kHeadFeed]);
  int lines = page_format_state.page_format[kLabelLines];
  // A line count out of range becomes kLayoutLines, which keeps r inside l_def.
  if (lines < 1 || lines > kLayoutLines) lines = kLayoutLines;
  for (int r = 0; r < lines; ++r) {
    const LayoutLine& layout = l_def[r];
    int first = layout.item[0].type;
    int printed = 0;
    // The first slot decides for the whole line: when it is empty or a newline item, no slot is
    // printed and the line only feeds.
    if (first != kItemEmpty && first != kItemNewline) {
      for (int slot = 0; slot < kLayoutSlots; ++slot) {
        // A slot without an item holds nothing, and the whole image is refilled below.
        if (layout.item[slot].type == kItemEmpty) continue;
        char* slot_line = slot_line_ready(r, slot);
        trim_slot_line_before(slot_line, known_blank_from(r, slot));
        if (slot_line[0] != 0 && layout.item[slot].type == kItemText)
          print_text_cell(text_cell(r, slot));
      }
      printed = print_barcode_row(r);
      select_page_set(0);
    }
    // Text cells end in a carriage return alone, so a line without barcode values still needs its
    // feed here; after barcodes the bands have already moved the paper.
    if (printed == 0) {
      send_printer_code(kCodeLinePitch);
      messages_state.print_port.put('\n');
      note_paper_moved(page_format_state.page_format[kLinePitch]);
    }
  }
  hold_barcode_row(false);
  compose_state.across_count = 0;
  // With kDown at 0 or less nothing below resets the count, so it stops at INT16_MAX.
  if (down_count < INT16_MAX) ++compose_state.down_count;
  bool form_feed = false;
  int rows = page_format_state.page_format[kDown];
  // With kDown 3, the third row brings down_count to 3 and back to 0, and the next row starts with
  // the head feed.
  if (rows > 0 && down_count >= rows) {
    if (page_format_state.page_format[kPageFeed] == 1) {
      messages_state.print_port.printf("%c", 12);
      form_feed = true;
    }
    compose_state.down_count = 0;
  }
  if (!form_feed) line_feeds(page_format_state.page_format[kLabelBelow]);
  // Blanked only after printing, since compose_labels appends barcode values to what the slot
  // lines hold.
  blank_printed_row();
  // Every serial number of the row's labels went out.
  serial_printed(item_words_state.serial);
}

int finish_printing() {
  if (!messages_state.print_port.is_open()) return 0;
  // The end code has to go out while the port is still open.
  send_printer_code(kCodeEnd);
  return close_print_port();
}

// Text slot lines as they go out: trimmed, with the codes of their item's size and styles.
#include "engine/print/output/text_lines.h"

#include <cstring>

#include "engine/io/messages.h"
#include "engine/layout/printer_codes.h"
#include "engine/print/output/codes.h"
#include "engine/print/page/code_facts.h"
#include "engine/print/page/page_image.h"
#include "engine/print/page/picture.h"
#include "text/textops.h"

namespace {

void write_underlined(const char* text, int length) {
  bool on = false;
  int run = 0;  // start of the bytes not yet written
  for (int i = 0; i < length;) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    int n = is_lead_byte(b) && i + 1 < length ? 2 : 1;
    bool visible = is_lead_byte(b) || b > ' ';
    if (visible != on) {
      messages_state.print_port.write(text + run, static_cast<size_t>(i - run));
      run = i;
      send_printer_code(visible ? kCodeUnderlineOn : kCodeUnderlineOff);
      on = visible;
    }
    i += n;
  }
  messages_state.print_port.write(text + run, static_cast<size_t>(length - run));
}

}  // namespace

int trim_slot_line(char* slot_line) {
  return trim_slot_line_before(slot_line, kSlotLimit);
}

int trim_slot_line_before(char* slot_line, int blank_from) {
  // The line is spaces past its text: the last byte that is not a space is found from the end,
  // and a zero byte before it ends the text there.
  if (blank_from < 0) blank_from = 0;
  int p = last_non_space(slot_line, (blank_from < kSlotLimit ? blank_from : kSlotLimit) - 1);
  int last = static_cast<int>(strnlen(slot_line, static_cast<size_t>(p + 1))) - 1;
  while (last >= 0 && static_cast<unsigned char>(slot_line[last]) <= ' ') --last;
  if (last < 0) {
    slot_line[0] = 0;
    return 0;
  }
  // A last byte that cannot start a character ends the text there, whether it stands alone or
  // is a second byte; a lead byte, or one at the end of the line, takes the full scan.
  if (last < kSlotLimit - 2 && !is_lead_byte(static_cast<unsigned char>(slot_line[last]))) {
    slot_line[last + 1] = 0;
    return last;
  }
  return trim_line(slot_line, last + 2 < kSlotLimit ? last + 2 : kSlotLimit, true);
}

void print_text_line(int line, int slot) {
  if (line < 0 || line >= kLayoutLines || slot < 0 || slot >= kLayoutSlots) return;
  print_text_cell(text_cell(line, slot));
}

void print_text_cell(const TextCell& cell) {
  const char* text = cell.text;
  const int length = cell.length;
  const bool quad = cell.size == CellSize::kQuad;
  const bool wide = cell.size == CellSize::kWide;
  const bool reduced = cell.size == CellSize::kReduced;
  if (messages_state.print_port.discards()) {
    // Nothing is made for a port that drops it; only the upper-casing of the reduced code stays.
    if (reduced) reduced_by_graphics();
    return;
  }

  send_printer_code(kCodeCharSpacing);
  if (quad) {
    send_printer_code(kCodeQuadOn);
  } else if (reduced) {
    if (reduced_by_graphics()) {
      messages_state.print_port.puts("small:");
      messages_state.print_port.write(text, static_cast<size_t>(length));
      messages_state.print_port.puts(":\r");
      return;
    }
    if (printer_codes_state.p_code[kCodeReducedOn].count > 0) {
      send_printer_code(kCodeReducedOn);
    } else {
      messages_state.print_port.write(text, static_cast<size_t>(length));
      messages_state.print_port.puts(":\r");
    }
  } else if (wide) {
    send_printer_code(kCodeWideOn);
  }
  if (cell.bold) send_printer_code(kCodeBoldOn);
  if (cell.underline) {
    write_underlined(text, length);
  } else {
    messages_state.print_port.write(text, static_cast<size_t>(length));
  }
  if (quad) send_printer_code(kCodeQuadOff);
  if (reduced) send_printer_code(kCodeReducedOff);
  if (wide) send_printer_code(kCodeWideOff);
  if (cell.bold) send_printer_code(kCodeBoldOff);
  if (cell.underline) send_printer_code(kCodeUnderlineOff);
  messages_state.print_port.put('\r');
}

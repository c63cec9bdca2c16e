// Label format lines compiled into the layout, then records composed and printed.
// Input: 36 bytes of page format values (18 little-endian 16-bit numbers), one byte for the copy
// count (0..3), then lines separated by 10. The first byte of a line chooses what it is:
// a label format item (types 1..6), a printer code value (entry from the second byte) or a record.
#include <algorithm>

#include "engine/io/messages.h"
#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/layout/printer_codes.h"
#include "engine/memory/page_sets.h"
#include "engine/print/output/codes.h"
#include "engine/print/output/row.h"
#include "engine/print/output/text_lines.h"
#include "engine/print/page/compose.h"
#include "engine/print/page/page_image.h"
#include "tests/fuzz/fuzz_setup.h"

namespace {

constexpr size_t kHeader = 2 * kPageFormatSize + 1;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  if (size < kHeader) return 0;
  reset_engine_state();
  reset_label_format_state();
  messages_state.messages_off = 1;
  for (int i = 0; i < kPageFormatSize; ++i)
    page_format_state.page_format[i] = fuzz::take16(data, size, 2 * i);
  // A pitch of thousands of dots or a copy count read from a field is slow, not wrong: keep
  // them small so that the fuzzer stays fast.
  page_format_state.page_format[kLinePitch] =
      static_cast<int16_t>(page_format_state.page_format[kLinePitch] % 128);
  label_format_state.copies_selector = static_cast<int16_t>(-(data[2 * kPageFormatSize] % 4));
  std::strcpy(messages_state.print_port_name, "NUL");
  std::strcpy(messages_state.error_port_name, "NUL");
  if (open_print_port() != 0) return 0;

  const char* text = reinterpret_cast<const char*>(data);
  size_t start = kHeader;
  int layout_lines = 0;
  while (start < size) {
    const void* end_mark = std::memchr(text + start, '\n', size - start);
    size_t end = end_mark ? static_cast<size_t>(static_cast<const char*>(end_mark) - text) : size;
    if (end == start) {
      start = end + 1;
      continue;
    }
    uint8_t kind = static_cast<uint8_t>(text[start]);
    size_t body = start + 1;
    char line[kLineSize];
    size_t n = std::min<size_t>(end - body, kLineSize - 1);
    std::memcpy(line, text + body, n);
    line[n] = 0;
    switch (kind % 8) {
      case 6:
        if (n > 0) parse_printer_code(static_cast<uint8_t>(line[0]) % 16, line + 1);
        break;
      case 7:
        line[std::min<size_t>(n, 255)] = 0;
        data_line(line);
        break;
      default:
        if (layout_lines < kLabelDefLines) {
          select_page_set(1);
          std::memcpy(label_format_state.label_def[layout_lines], line, n + 1);
          select_page_set(0);
          ++layout_lines;
          label_format_state.label_line_count = static_cast<int16_t>(layout_lines);
          compile_layout_line(layout_lines, kind % 8 % 6 + 1, line);
          select_page_set(0);
        }
        break;
    }
    start = end + 1;
  }
  if (across_count > 0) print_label_row();
  finish_printing();
  fuzz::check_terminated(prn_chr[0][0], kLayoutLines * kLayoutSlots, kLineSize);
  fuzz::check_terminated(prn_data[0], kFieldCount, kFieldSize);
  return 0;
}

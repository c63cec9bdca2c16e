// The item words of the libzint symbologies and their values: label format lines that start with
// one of them (or an older word, to mix them on a label), compiled as a definition file's lines
// are, then records composed, checked and printed to NUL, symbols that do not fit left out.
// Input: 36 bytes of page format values (18 little-endian 16-bit numbers), then lines separated
// by 10. The first byte of a line chooses what it is: 0 to 5 the item word QR=, DATAMATRIX=,
// CODE128=, GS1-128=, ITF= or カスタマ= followed by the rest of the line, 6 an older item word
// (from the second byte) and the rest, 7 a record.
#include <algorithm>
#include <string>

#include "engine/driver/check/findings.h"
#include "engine/driver/check/symbols.h"
#include "engine/io/messages.h"
#include "engine/layout/fields.h"
#include "engine/layout/label_format.h"
#include "engine/layout/page_format.h"
#include "engine/memory/page_sets.h"
#include "engine/print/output/row.h"
#include "engine/print/page/compose.h"
#include "engine/print/page/page_image.h"
#include "tests/fuzz/fuzz_setup.h"

namespace {

constexpr size_t kHeader = 2 * kPageFormatSize;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  if (size < kHeader) return 0;
  reset_engine_state();
  reset_label_format_state();
  messages_state.messages_off = 1;
  for (int i = 0; i < kPageFormatSize; ++i)
    page_format_state.page_format[i] = fuzz::take16(data, size, 2 * i);
  // Large pitches and many labels across are slow, not wrong.
  page_format_state.page_format[kLinePitch] =
      static_cast<int16_t>(page_format_state.page_format[kLinePitch] % 64);
  page_format_state.page_format[kAcross] =
      static_cast<int16_t>(page_format_state.page_format[kAcross] % 8);
  std::strcpy(messages_state.print_port_name, "NUL");
  std::strcpy(messages_state.error_port_name, "NUL");
  if (open_print_port() != 0) return 0;

  const char* text = reinterpret_cast<const char*>(data);
  size_t start = kHeader;
  int layout_lines = 0;
  bool compiled = false;
  while (start < size) {
    const void* end_mark = std::memchr(text + start, '\n', size - start);
    size_t end = end_mark ? static_cast<size_t>(static_cast<const char*>(end_mark) - text) : size;
    if (end == start) {
      start = end + 1;
      continue;
    }
    const uint8_t kind = static_cast<uint8_t>(text[start]) % 8;
    std::string rest(text + start + 1, end - start - 1);
    if (kind == 7) {
      if (!compiled) {
        compile_label_format();
        compiled = true;
      }
      char line[kReadSize];
      const size_t n = std::min<size_t>(rest.size(), kReadSize - 1);
      std::memcpy(line, rest.data(), n);
      line[n] = 0;
      check::check_record_symbols(line);
      data_line(line);
    } else if (layout_lines < kLabelDefLines && !compiled) {
      std::string item;
      if (kind < 6) {
        item = kSymbolWords[kind] + rest;
      } else {
        const size_t old = rest.empty() ? 0 : static_cast<uint8_t>(rest[0]) % kItemWordCount;
        item = std::string(kItemWords[old]) + (rest.empty() ? rest : rest.substr(1));
      }
      char line[kLineSize];
      const size_t n = std::min<size_t>(item.size(), kLineSize - 1);
      std::memcpy(line, item.data(), n);
      line[n] = 0;
      store_label_line(line);
      ++layout_lines;
    }
    start = end + 1;
  }
  if (across_count > 0) print_label_row();
  finish_printing();
  fuzz::check_terminated(prn_chr[0][0], kLayoutLines * kLayoutSlots, kLineSize);
  fuzz::check_terminated(prn_data[0], kFieldCount, kFieldSize);
  return 0;
}

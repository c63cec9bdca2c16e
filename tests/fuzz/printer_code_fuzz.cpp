// parse_printer_code on any value for any entry, then the code sent to a discarding port.
// Input: one byte for the entry, then the value.
#include <vector>

#include "engine/io/messages.h"
#include "engine/layout/printer_codes.h"
#include "engine/print/output/codes.h"
#include "engine/print/output/row.h"
#include "engine/print/output/text_lines.h"
#include "tests/fuzz/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  if (size < 1) return 0;
  reset_engine_state();
  int entry = data[0] % kCodeEntries;
  std::vector<char> value(data + 1, data + size);
  value.push_back(0);
  parse_printer_code(entry, value.data());
  if (messages_state.print_port.open("NUL")) {
    send_printer_code(entry);
    send_code_parameter(entry);
    messages_state.print_port.close();
  }
  return 0;
}

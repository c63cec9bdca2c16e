// page_key_line on any lines of a /PAGE_FORMAT section, with the port keys fixed or free.
// Input: one byte whose low bit fixes the ports, then lines separated by byte 10; each line is
// given in a heap buffer of exactly its size, so a write or read past it shows.
#include <memory>

#include "engine/io/messages.h"
#include "engine/layout/page_format.h"
#include "tests/fuzz/fuzz_setup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::setup_process();
  if (size < 1) return 0;
  reset_engine_state();
  messages_state.ports_fixed = data[0] & 1;
  size_t at = 1;
  while (at <= size) {
    const void* end = at < size ? std::memchr(data + at, '\n', size - at) : nullptr;
    size_t length =
        end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - data) - at : size - at;
    std::unique_ptr<char[]> line(new char[length + 1]);
    std::memcpy(line.get(), data + at, length);
    line[length] = 0;
    page_key_line(line.get());
    fuzz::check_terminated(page_format_state.header_name, 1, sizeof page_format_state.header_name);
    fuzz::check_terminated(messages_state.print_port_name, 1,
                           sizeof messages_state.print_port_name);
    fuzz::check_terminated(messages_state.error_port_name, 1,
                           sizeof messages_state.error_port_name);
    at += length + 1;
  }
  return 0;
}
